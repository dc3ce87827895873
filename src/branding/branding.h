// Branding: the sponsor's brand settings, with their built-in defaults.
#pragma once

struct BrandSettings {
    char url_base[200];              // base address of the service's pages
    char url_faq[200];
    int url_base_includeus;          // non-zero: forecast and regional links add "US/"
    char topleftlogo_page[200];      // top-left logo pane
    char topleftlogo_url[200];
    char banner_page[200];           // banner pane
    char toprightpane_page[200];     // right pane
    char linkicon_page[200];         // brand-icon pane
    int bground_color;               // colours are 0xRRGGBB
    int fground_color;
    char bground_live_image[200];
    char bground_fore_image[200];
    int dial_color;
    int dial_background;
    int dropdown_color;
    int dropdown_text_color;
    int text_color;                  // also unchanged live values in real-time mode
    int dial_needle_color;
    int thermometer_color;
    int credits_text_color;
    char text_font[80];
    int title_color;
    char title_font[80];
    char condition_icon_base[200];
    char buy_button_text[200];
    char buy_button_url[200];
    char file_version[200];
    char upgrade_url[500];
    char application_title[200];     // window title, tray texts, About item
};

extern BrandSettings BrandData;
extern char Brand_version[200];      // last file_version the version test let through
extern int Sponsor_update_flag;      // 1 once the brand download of this run has ended

void Initialize_brand_links();
int Process_branding_data();         // reads brand.txt into BrandData and applies it
void Get_sponsor_code();             // starts the brand download
void Update_banner();
void Update_logo();
void Update_brandicon();

void Reset_branding_state();         // every global of this header back to its start-up value
