// Branding: the sponsor code's brand file, the brand settings with their built-in defaults,
// and what they set: the base address of the service's pages, the banner, logo, right and
// brand-icon panes, the buy button, the application title, the colours and the brand icon.
#pragma once

// BrandSettings and BrandData are declared in shared/shared_state.h: every subsystem reads
// them; branding alone writes them.
#include "shared/shared_state.h"

extern char Brand_version[200];      // last file_version the version test let through

// ---- brand download (written by its starter and completion, on the UI thread)
extern int Sponsor_update_flag;      // 1 once the brand download of this run has ended
extern int PoolSponsor;              // pool of the brand download, 0 when there is none
extern int Pool_sponsor_id;          // function scheduled last in PoolSponsor

// Every branding global back to its value when the program starts (all zeros).
void Reset_branding_state();
void Forget_brand_pane_pages();      // the pages the brand panes were last sent to

// ---- brand settings and brand file
void Initialize_brand_links();       // the built-in defaults
int Process_branding_data();         // reads brand.txt into BrandData and applies it; 0

// ---- brand download
void Get_sponsor_code();             // starts the brand download unless it runs or no code
// 1 when the file holds a key line of a brand file; 0 for any other page (a failed
// download). Safe on a worker's thread.
int Brand_answer_recognised(const char *path);
int Sponsor_thread_function(void *request);
void Sponsor_thread_function_callback(int pool, int functionID, unsigned int event, int value,
                                      void *request);

// ---- brand panes
void Update_header_webpages();       // banner, logo and right pane to their brand pages
void Update_banner();                // banner pane to the built-in banner (kept while hidden)
void Update_logo();                  // logo and right pane (kept while hidden)
void Refresh_logo();                 // reloads the right pane
void Update_brandicon();             // brand-icon pane to linkicon_page
void Load_kept_brand_pages();        // the pages kept while the main window was hidden

// ---- brand colours and brand icon
void Update_colors();                // paints the main window's panels in the brand colours
void Update_brandicon_bitmap(int bitmap);  // onto the brand-icon buttons and into icon.bmp
int Load_brandicon_data();           // icon.bmp onto the buttons; 0
int Get_brandicon_data();            // a picture of the brand-icon pane onto the buttons; 0
void Brandicon_file_path(char *path, int size);  // Directory_data/icon.bmp

// ---- callbacks bound by name in menu.uir
int Refresh_rlogo(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
int Skyrellnet_link(int panel, int control, int event, void *callbackData, int eventData1,
                    int eventData2);
void Brand_colors_menu(int menuBar, int menuItem, void *callbackData, int panel);
