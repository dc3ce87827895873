// uir_parse: the reader of "menu.uir" and the writer of its numbers header.
//
// The file is read line by line; each line is split into words and "quoted texts", and the
// first word says what the line is. Blocks (panel, control, menu) open with their keyword
// and close with "end"; a property line belongs to the innermost open block. The grammar is
// documented at the top of src/ui/menu.uir, which is the one place people read it.
//
// Robustness: every byte sequence gives either a file or an error with its line; nothing
// recurses, every loop advances, numbers are range-checked before they are stored.
#include "platform/uir_parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string_view>

namespace {

// Turns the resource text into a Uir_file, and a parsed file into the text of a C++ header of
// constants. Run cuts the text into lines, Split_line cuts a line into tokens, and Line hands them
// to the function for the innermost open block, which fills the newest panel, control or menu in
// place. A step that fails stores its reason in error_ and returns false, and the value of line_
// at that moment becomes the reported line. Checks that need later lines wait for the block's
// "end" or for Finish. Uir_Generate_header accepts a file whose ok is set, and refuses constants
// that contradict one another.
constexpr const char *Control_kinds[] = {
    "numeric", "string",      "textmsg", "textbox", "button",  "checkbox", "toggle",
    "led",     "listbox",     "ring",    "table",   "picture", "thermometer", "gauge",
    "dial",    "timer",       "browser", "decoration", "canvas", "meter"};

// Kinds whose value is a number; the loader converts it without looking again.
constexpr const char *Numeric_value_kinds[] = {"numeric", "checkbox", "toggle", "led",
                                               "gauge",   "dial",     "thermometer", "meter"};

// Coordinates may be negative (a control may sit partly outside its panel); sizes not.
constexpr long Coordinate_limit = 32767;

// The quoted flag keeps apart texts that look the same: 5 is a number as an item value but "5" is
// text, and a quoted "-" is not the mark for no name.
struct Token {
    std::string text;
    bool quoted = false;
};

// '\n' is missing because Run has already cut the lines there. '\r' is included, so files with
// CRLF line ends give the same tokens.
bool Is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

template <std::size_t N> bool One_of(const std::string &word, const char *const (&list)[N])
{
    return std::any_of(std::begin(list), std::end(list),
                       [&](const char *entry) { return word == entry; });
}

// Just ASCII counts, whatever the locale, because constants accepted here are written into the
// generated header as C++ names.
bool Is_identifier(const std::string &word)
{
    if (word.empty()) return false;
    auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (!letter(word[0])) return false;
    return std::all_of(word.begin(), word.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// from_chars accepts no leading blank, no '+' and no 0x, and reports overflow through status. The
// end test refuses a tail: "12px" stops at p and fails, as "0x10" stops at x. On failure out keeps
// its old value.
bool Parse_long(const std::string &word, long low, long high, long &out)
{
    long value = 0;
    const char *first = word.data();
    const char *last = word.data() + word.size();
    auto [end, status] = std::from_chars(first, last, value);
    if (status != std::errc() || end != last || word.empty()) return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// The cast loses nothing as long as low and high lie within the range of int, as they do in the
// calls in this file.
bool Parse_int(const std::string &word, long low, long high, int &out)
{
    long value = 0;
    if (!Parse_long(word, low, high, value)) return false;
    out = static_cast<int>(value);
    return true;
}

bool Parse_number(const std::string &word, double &out)
{
    double value = 0;
    const char *first = word.data();
    const char *last = word.data() + word.size();
    // from_chars takes no sign of its own for '+'; the file never needs one
    auto [end, status] = std::from_chars(first, last, value);
    // from_chars also reads "inf" and "nan", so finiteness is tested separately; a value or an
    // interval must be an ordinary number.
    if (status != std::errc() || end != last || word.empty() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Splits a line into tokens. '#' outside a quoted text starts a comment. Inside quotes,
// \" and \\ stand for themselves and \n for a line end; any other escape is an error so a
// typo does not silently change a label.
bool Split_line(std::string_view line, std::vector<Token> &tokens, std::string &error)
{
    // The caller reuses one vector for all lines, so it is emptied first. The line: item 3 - "Say
    // \"hi\"" On_hi # note gives five tokens, the fourth quoted and holding Say "hi", and the
    // comment is dropped.
    tokens.clear();
    std::size_t at = 0;
    while (at < line.size()) {
        char c = line[at];
        if (Is_blank(c)) {
            ++at;
            continue;
        }
        if (c == '#') break;
        Token token;
        if (c == '"') {
            token.quoted = true;
            ++at;
            bool closed = false;
            while (at < line.size()) {
                char q = line[at++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q != '\\') {
                    token.text += q;
                    continue;
                }
                // A backslash as the last character has nothing to escape. Leaving the loop with
                // closed still false turns it into the missing quote error below.
                if (at >= line.size()) break;
                char escaped = line[at++];
                if (escaped == '"' || escaped == '\\') {
                    token.text += escaped;
                } else if (escaped == 'n') {
                    token.text += '\n';
                } else {
                    error = "unknown escape \\" + std::string(1, escaped) + " in a quoted text";
                    return false;
                }
            }
            if (!closed) {
                error = "quoted text without its closing quote";
                return false;
            }
            // Without this test "a""b" or "a"b would quietly become two arguments. A comment may
            // follow the closing quote directly.
            if (at < line.size() && !Is_blank(line[at]) && line[at] != '#') {
                error = "a quoted text must be followed by a blank";
                return false;
            }
        } else {
            // A '#' ends a word even without a blank before it, so abc#x is the word abc and a
            // comment. A text containing '#' therefore has to be quoted.
            while (at < line.size() && !Is_blank(line[at]) && line[at] != '"' &&
                   line[at] != '#') {
                token.text += line[at++];
            }
            if (at < line.size() && line[at] == '"') {
                error = "a quote inside a word";
                return false;
            }
        }
        // An empty quoted text still makes a token, so "" counts as an argument; this is how an
        // empty title or label can be given.
        tokens.push_back(std::move(token));
    }
    return true;
}

// Nesting is at most two deep, a control or menu inside a panel, so the parser needs one saved
// property set, panel_given_, and no stack.
enum class Block { none, panel, control, menu };

// Entry i belongs to file_.panels[i]; both vectors grow together in Top_line. The lines are kept
// here so that late checks can point at where a panel or its parent was written.
struct Panel_notes {       // what the final checks need beyond the definition
    int line = 0;
    int parent_line = 0;
    std::string parent_reference;   // as written; empty or "none" for top level
};

// One object parses one text: Run moves file_ out at the end and does not reset the other members,
// so Uir_Parse makes a new Parser for each call.
class Parser {
public:
    Uir_file Run(const std::string &text);

private:
    bool Line(const std::vector<Token> &words);
    bool Top_line(const std::string &key, const std::vector<Token> &words);
    bool Panel_line(const std::string &key, const std::vector<Token> &words);
    bool Control_line(const std::string &key, const std::vector<Token> &words);
    bool Menu_line(const std::string &key, const std::vector<Token> &words);
    bool Close_control();
    bool Finish();
    bool Resolve_parents();

    bool Fail(std::string reason)
    {
        error_ = std::move(reason);
        return false;
    }
    // Run reports whatever line_ holds when it stops, so an error found later is moved back to the
    // line that caused it. Parsing does not go on after this.
    bool Fail_at(int line, std::string reason)
    {
        line_ = line;
        return Fail(std::move(reason));
    }
    bool Arguments(const std::vector<Token> &words, std::size_t count);
    bool Once(const std::string &key);
    bool Text(const Token &token, std::string &out);
    bool Name_or_dash(const Token &token, const char *what, std::string &out);
    bool Geometry(const std::vector<Token> &words, int &top, int &left, int &height, int &width);

    // Valid once Top_line has added a panel, as back() on an empty vector is undefined. Control()
    // likewise needs a control block to have been opened on that panel.
    Uir_panel_def &Panel() { return file_.panels.back(); }
    Uir_control_def &Control() { return Panel().controls.back(); }

    Uir_file file_;
    std::vector<Panel_notes> notes_;
    Block block_ = Block::none;
    int line_ = 0;
    int control_line_ = 0;
    int menu_line_ = 0;
    std::string error_;
    std::set<std::string> given_;            // properties given in the innermost block
    std::set<std::string> panel_given_;      // kept while a control or menu is open
    std::set<int> control_numbers_;          // of the open panel
    std::set<int> item_numbers_;             // of the open panel's menu bar
};

Uir_file Parser::Run(const std::string &text)
{
    std::size_t start = 0;
    std::vector<Token> words;
    bool good = true;
    // The <= lets a last line without '\n' and an empty text go through the loop once. When the
    // text ends in '\n', one more empty line is read, which adds no words. An empty text is thus a
    // good file with no panels.
    while (good && start <= text.size()) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        ++line_;
        std::string_view line(text.data() + start, stop - start);
        // Line is skipped when there are no words, which is why it may read words[0] without a
        // test.
        good = Split_line(line, words, error_) && (words.empty() || Line(words));
        start = stop + 1;
    }
    if (good) good = Finish();
    if (!good) {
        // A fresh object is returned on failure so that panels read before the error do not reach
        // the caller.
        Uir_file failed;
        failed.error_line = line_;
        failed.error = error_;
        return failed;
    }
    file_.ok = true;
    // file_ is a member, which a plain return would copy; the move hands its panels over instead.
    return std::move(file_);
}

bool Parser::Line(const std::vector<Token> &words)
{
    if (words[0].quoted) return Fail("a line must start with a keyword, not a quoted text");
    const std::string &key = words[0].text;
    switch (block_) {
    case Block::none: return Top_line(key, words);
    case Block::panel: return Panel_line(key, words);
    case Block::control: return Control_line(key, words);
    case Block::menu: return Menu_line(key, words);
    }
    return Fail("internal: unknown block");
}

// count leaves out the keyword, so a line with two arguments has three words.
bool Parser::Arguments(const std::vector<Token> &words, std::size_t count)
{
    if (words.size() == count + 1) return true;
    return Fail("\"" + words[0].text + "\" takes " + std::to_string(count) + " argument" +
                (count == 1 ? "" : "s") + ", found " + std::to_string(words.size() - 1));
}

// Lines that may repeat in a block, such as control, item, column and attribute, do not come
// through here; attribute compares its numbers itself.
bool Parser::Once(const std::string &key)
{
    if (given_.insert(key).second) return true;
    return Fail("\"" + key + "\" given twice in one block");
}

bool Parser::Text(const Token &token, std::string &out)
{
    out = token.text;    // a quoted text or a single word, as the author prefers
    return true;
}

// Callbacks and constants share this rule. An empty result means none, and later code tests for
// empty instead of for the dash. A quoted name is refused even when its letters would be valid.
bool Parser::Name_or_dash(const Token &token, const char *what, std::string &out)
{
    if (!token.quoted && token.text == "-") {
        out.clear();
        return true;
    }
    if (token.quoted || !Is_identifier(token.text))
        return Fail(std::string("bad ") + what + " \"" + token.text +
                    "\": letters, digits and '_', not starting with a digit, or - for none");
    out = token.text;
    return true;
}

bool Parser::Geometry(const std::vector<Token> &words, int &top, int &left, int &height,
                      int &width)
{
    if (!Arguments(words, 4) || !Once("geometry")) return false;
    // "10" in quotes would convert as well, so the flag is tested before the numbers are read. A
    // failure may leave some of the four values written, which does no harm because the whole file
    // is then dropped.
    for (std::size_t i = 1; i < words.size(); ++i)
        if (words[i].quoted) return Fail("geometry takes four numbers");
    if (!Parse_int(words[1].text, -Coordinate_limit, Coordinate_limit, top) ||
        !Parse_int(words[2].text, -Coordinate_limit, Coordinate_limit, left))
        return Fail("bad geometry: top and left are whole numbers from -32767 to 32767");
    if (!Parse_int(words[3].text, 0, Coordinate_limit, height) ||
        !Parse_int(words[4].text, 0, Coordinate_limit, width))
        return Fail("bad geometry: height and width are whole numbers from 0 to 32767");
    return true;
}

bool Parser::Top_line(const std::string &key, const std::vector<Token> &words)
{
    if (key != "panel") return Fail("expected \"panel\", found \"" + key + "\"");
    if (!Arguments(words, 2)) return false;
    Uir_panel_def panel;
    if (words[1].quoted ||
        !Parse_int(words[1].text, 1, std::numeric_limits<int>::max(), panel.number))
        return Fail("bad panel number \"" + words[1].text + "\": a whole number above 0");
    if (words[2].quoted || !Is_identifier(words[2].text))
        return Fail("bad panel constant \"" + words[2].text + "\"");
    panel.constant = words[2].text;
    // Numbers and constants are both unique over the file: LoadPanel finds a panel by number, and
    // a parent may be named by either. The same index in notes_ gives the line for the message.
    for (std::size_t i = 0; i < file_.panels.size(); ++i) {
        if (file_.panels[i].number == panel.number)
            return Fail("panel number " + std::to_string(panel.number) +
                        " already used on line " + std::to_string(notes_[i].line));
        if (file_.panels[i].constant == panel.constant)
            return Fail("panel constant " + panel.constant + " already used on line " +
                        std::to_string(notes_[i].line));
    }
    file_.panels.push_back(std::move(panel));
    notes_.push_back(Panel_notes{line_, 0, {}});
    block_ = Block::panel;
    // Control numbers have to be unique within one panel and item numbers within its menu bar, so
    // the sets start empty for each new panel.
    given_.clear();
    control_numbers_.clear();
    item_numbers_.clear();
    return true;
}

bool Parser::Panel_line(const std::string &key, const std::vector<Token> &words)
{
    Uir_panel_def &panel = Panel();
    if (key == "end") {
        if (!Arguments(words, 0)) return false;
        // The check waits for "end" because close and default may stand before the button they
        // name. 0 means the property was not given. With close 4, the panel must hold a control
        // numbered 4 of kind button; a checkbox 4 is refused.
        for (int named : {panel.close_control, panel.default_control}) {
            if (named == 0) continue;
            bool button = false;
            for (const Uir_control_def &control : panel.controls)
                button = button || (control.number == named && control.kind == "button");
            if (!button)
                return Fail("close and default name a button of the panel; " +
                            std::to_string(named) + " is none");
        }
        block_ = Block::none;
        return true;
    }
    if (key == "parent") {
        if (!Arguments(words, 1) || !Once(key)) return false;
        if (words[1].quoted) return Fail("parent takes a panel constant, a number or none");
        // The reference is kept as written and looked up by Resolve_parents, since the parent may
        // be defined further down.
        notes_.back().parent_reference = words[1].text;
        notes_.back().parent_line = line_;
        return true;
    }
    if (key == "title")
        return Arguments(words, 1) && Once(key) && Text(words[1], panel.title);
    if (key == "dialog") {
        if (!Arguments(words, 0) || !Once(key)) return false;
        panel.dialog = true;
        return true;
    }
    if (key == "geometry")
        return Geometry(words, panel.top, panel.left, panel.height, panel.width);
    if (key == "callback") {
        if (!Arguments(words, 1) || !Once(key)) return false;
        return Name_or_dash(words[1], "callback", panel.callback);
    }
    if (key == "pixels") {
        if (!Arguments(words, 0) || !Once(key)) return false;
        panel.pixels = true;
        return true;
    }
    if (key == "close" || key == "default") {
        if (!Arguments(words, 1) || !Once(key)) return false;
        int &target = key == "close" ? panel.close_control : panel.default_control;
        if (words[1].quoted ||
            !Parse_int(words[1].text, 1, std::numeric_limits<int>::max(), target))
            return Fail(key + " takes a control number above 0");
        return true;
    }
    if (key == "control") {
        if (!Arguments(words, 3)) return false;
        Uir_control_def control;
        if (words[1].quoted ||
            !Parse_int(words[1].text, 1, std::numeric_limits<int>::max(), control.number))
            return Fail("bad control number \"" + words[1].text + "\": a whole number above 0");
        if (!control_numbers_.insert(control.number).second)
            return Fail("control number " + std::to_string(control.number) +
                        " used twice on panel " + panel.constant);
        if (!Name_or_dash(words[2], "control constant", control.constant)) return false;
        // Controls without a constant, written with a dash, may occur many times on one panel, so
        // names are compared when there is one.
        if (!control.constant.empty())
            for (const Uir_control_def &other : panel.controls)
                if (other.constant == control.constant)
                    return Fail("control constant " + control.constant +
                                " used twice on panel " + panel.constant);
        if (words[3].quoted || !One_of(words[3].text, Control_kinds))
            return Fail("unknown control kind \"" + words[3].text + "\"");
        control.kind = words[3].text;
        panel.controls.push_back(std::move(control));
        // The panel's properties are set aside so that a title repeated after this control's "end"
        // is still caught. The clear is needed because a moved-from set is left in an unspecified
        // state.
        panel_given_ = std::move(given_);
        given_.clear();
        block_ = Block::control;
        control_line_ = line_;
        return true;
    }
    if (key == "menu") {
        if (!Arguments(words, 1)) return false;
        Uir_menu_def menu;
        Text(words[1], menu.title);
        panel.menus.push_back(std::move(menu));
        panel_given_ = std::move(given_);
        given_.clear();
        block_ = Block::menu;
        menu_line_ = line_;
        return true;
    }
    return Fail("unknown panel property \"" + key + "\"");
}

// The interval may stand anywhere in the block, so its absence can be known just here. The error
// points to the timer's opening line, not to its "end". On success the panel's own property set
// comes back.
bool Parser::Close_control()
{
    const Uir_control_def &control = Control();
    if (control.kind == "timer" && control.interval <= 0)
        return Fail_at(control_line_, "timer " + control.constant + " has no interval");
    given_ = std::move(panel_given_);
    block_ = Block::panel;
    return true;
}

bool Parser::Control_line(const std::string &key, const std::vector<Token> &words)
{
    Uir_control_def &control = Control();
    const bool listed = control.kind == "listbox" || control.kind == "ring";
    if (key == "end") return Arguments(words, 0) && Close_control();
    if (key == "label")
        return Arguments(words, 1) && Once(key) && Text(words[1], control.label);
    if (key == "geometry")
        return Geometry(words, control.top, control.left, control.height, control.width);
    if (key == "callback") {
        if (!Arguments(words, 1) || !Once(key)) return false;
        return Name_or_dash(words[1], "callback", control.callback);
    }
    if (key == "value") {
        if (!Arguments(words, 1) || !Once(key)) return false;
        // The number is read as a test and thrown away; the text is stored and the loader converts
        // it. For kinds outside the numeric list, such as a string or a ring, the value may be any
        // text or word.
        double number = 0;
        if (One_of(control.kind, Numeric_value_kinds) &&
            (words[1].quoted || !Parse_number(words[1].text, number)))
            return Fail("the value of a " + control.kind + " is a number");
        control.value = words[1].text;
        control.value_given = true;
        return true;
    }
    if (key == "image") {
        if (!Arguments(words, 1) || !Once(key)) return false;
        if (control.kind != "picture" && control.kind != "button")
            return Fail("only a picture or a button has an image");
        if (words[1].text.empty()) return Fail("empty image path");
        control.image = words[1].text;
        return true;
    }
    if (key == "interval") {
        if (!Arguments(words, 1) || !Once(key)) return false;
        if (control.kind != "timer") return Fail("only a timer has an interval");
        // Parse_number writes straight into the control, so the range is tested on the stored
        // value. The upper limit of 86400 seconds is 86400000 milliseconds, which still fits the
        // int the loader passes to the timer.
        if (words[1].quoted || !Parse_number(words[1].text, control.interval) ||
            control.interval <= 0 || control.interval > 86400)
            return Fail("bad interval \"" + words[1].text + "\": seconds, above 0, at most a day");
        return true;
    }
    if (key == "attribute") {
        if (!Arguments(words, 2)) return false;
        Uir_attribute attribute;
        if (words[1].quoted ||
            !Parse_int(words[1].text, 1, std::numeric_limits<int>::max(), attribute.number))
            return Fail("bad attribute number \"" + words[1].text + "\"");
        for (const Uir_attribute &other : control.attributes)
            if (other.number == attribute.number)
                return Fail("attribute " + words[1].text + " given twice");
        // The value's form is not checked here. The loader decides later whether it is text, a
        // whole number or a fraction, and skips what it cannot convert.
        attribute.value = words[2].text;
        control.attributes.push_back(std::move(attribute));
        return true;
    }
    if (key == "item") {
        if (!Arguments(words, 2)) return false;
        if (!listed) return Fail("only a listbox or a ring has items");
        Uir_item item;
        item.label = words[1].text;
        item.value = words[2].text;
        // item "Low" 1 stores the number 1, while item "Low" "1" stores the text 1. Unquoted
        // values are limited to the range of int, so the loader's conversion gives an int for
        // them.
        item.value_is_text = words[2].quoted;
        int number = 0;
        if (!item.value_is_text &&
            !Parse_int(item.value, std::numeric_limits<int>::min(),
                       std::numeric_limits<int>::max(), number))
            return Fail("bad item value \"" + item.value +
                        "\": a whole number, or a \"quoted text\"");
        control.items.push_back(std::move(item));
        return true;
    }
    if (key == "column") {
        // column "<heading>" [numeric | right] [<width>]
        if (words.size() < 2 || words.size() > 4)
            return Fail("\"column\" takes a heading, then numeric or right and a width if "
                        "wanted");
        if (control.kind != "table") return Fail("only a table has columns");
        bool numeric = false, right = false;
        int width = 0;
        // numeric and right are accepted just as the second argument: column "Speed" numeric 80
        // passes, but column "Speed" 80 numeric fails, because the last word is then read as a
        // width.
        for (std::size_t i = 2; i < words.size(); i++) {
            if (words[i].text == "numeric" && !words[i].quoted && i == 2)
                numeric = true;
            else if (words[i].text == "right" && !words[i].quoted && i == 2)
                right = true;
            else if (words[i].quoted || !Parse_int(words[i].text, 1, 2000, width))
                return Fail("bad column property \"" + words[i].text + "\"");
        }
        // The four vectors describe one column per index, so an entry goes into each of them even
        // when the line gives nothing for it. Width 0 stands for none given, as a written width is
        // at least 1.
        control.columns.push_back(words[1].text);
        control.numeric_columns.push_back(numeric);
        control.right_columns.push_back(right);
        control.column_widths.push_back(width);
        return true;
    }
    return Fail("unknown control property \"" + key + "\"");
}

bool Parser::Menu_line(const std::string &key, const std::vector<Token> &words)
{
    Uir_menu_def &menu = Panel().menus.back();
    if (key == "end") {
        if (!Arguments(words, 0)) return false;
        // The panel's property set returns with the block, as it does when a control closes.
        given_ = std::move(panel_given_);
        block_ = Block::panel;
        return true;
    }
    if (key == "separator") {
        if (!Arguments(words, 0)) return false;
        // A separator has no number, constant or callback, so it takes no part in the uniqueness
        // check, and both the loader and the header generator test its flag before using those
        // fields.
        Uir_menu_item_def separator;
        separator.separator = true;
        menu.items.push_back(std::move(separator));
        return true;
    }
    if (key != "item") return Fail("expected \"item\", \"separator\" or \"end\" in a menu");
    // The keyword counts as a word, so five words is a plain item and six has the flag: item 12 -
    // "Save" On_save checkable.
    if (words.size() != 5 && words.size() != 6)
        return Fail("a menu item is: item <number> <constant|-> \"<label>\" <callback|-> "
                    "[checkable]");
    Uir_menu_item_def item;
    if (words[1].quoted ||
        !Parse_int(words[1].text, 1, std::numeric_limits<int>::max(), item.number))
        return Fail("bad menu item number \"" + words[1].text + "\": a whole number above 0");
    // The set is emptied when a new panel starts, not when a menu does, so two menus of one panel
    // cannot share an item number.
    if (!item_numbers_.insert(item.number).second)
        return Fail("menu item number " + words[1].text + " used twice in the menu bar of " +
                    Panel().constant);
    if (!Name_or_dash(words[2], "menu item constant", item.constant)) return false;
    item.label = words[3].text;
    if (!Name_or_dash(words[4], "callback", item.callback)) return false;
    if (words.size() == 6) {
        if (words[5].quoted || words[5].text != "checkable")
            return Fail("unknown menu item flag \"" + words[5].text + "\"");
        item.checkable = true;
    }
    menu.items.push_back(std::move(item));
    return true;
}

// Reached after the last line was read without error. A block still open is reported at its
// opening line, and a control or menu is named before the panel around it because it is the
// innermost one.
bool Parser::Finish()
{
    switch (block_) {
    case Block::none: break;
    case Block::panel:
        return Fail_at(notes_.back().line, "panel " + Panel().constant + " has no \"end\"");
    case Block::control:
        return Fail_at(control_line_, "control " + std::to_string(Control().number) +
                                          " of panel " + Panel().constant + " has no \"end\"");
    case Block::menu:
        return Fail_at(menu_line_, "menu of panel " + Panel().constant + " has no \"end\"");
    }
    return Resolve_parents();
}

// Parents may be named before they are defined, so they are resolved once all panels are
// known. A chain of parents that comes back to itself is refused: the loader would recurse.
bool Parser::Resolve_parents()
{
    std::map<std::string, int> by_constant;
    std::map<int, std::size_t> by_number;
    for (std::size_t i = 0; i < file_.panels.size(); ++i) {
        by_constant[file_.panels[i].constant] = file_.panels[i].number;
        by_number[file_.panels[i].number] = i;
    }
    for (std::size_t i = 0; i < file_.panels.size(); ++i) {
        const Panel_notes &note = notes_[i];
        const std::string &reference = note.parent_reference;
        if (reference.empty() || reference == "none") continue;
        int number = 0;
        // A number and a constant cannot be confused, because an identifier does not start with a
        // digit. References such as 0 or -5 fail the range test, are then looked up as constants,
        // and end as "no panel".
        if (Parse_int(reference, 1, std::numeric_limits<int>::max(), number)) {
            if (!by_number.count(number))
                return Fail_at(note.parent_line, "no panel number " + reference);
        } else if (by_constant.count(reference)) {
            number = by_constant[reference];
        } else {
            return Fail_at(note.parent_line, "no panel " + reference);
        }
        if (number == file_.panels[i].number)
            return Fail_at(note.parent_line, "a panel cannot be its own parent");
        file_.panels[i].parent = number;
    }
    for (std::size_t i = 0; i < file_.panels.size(); ++i) {
        std::size_t at = i;
        // A chain without a repeat has fewer steps than there are panels, so going past that count
        // proves a loop. With two panels that name each other, steps 0, 1 and 2 pass and step 3
        // exceeds 2. The panel reported is where the walk began and may merely lead into the loop.
        for (std::size_t steps = 0; file_.panels[at].parent != 0; ++steps) {
            if (steps > file_.panels.size())
                return Fail_at(notes_[i].parent_line,
                               "the parents of panel " + file_.panels[i].constant +
                                   " form a loop");
            // This lookup finds an entry, as the loop above accepted just parents that exist.
            at = by_number[file_.panels[at].parent];
        }
    }
    return true;
}

// "Iconselect" -> "iconselect", "MainWindow" -> "main_window", "Tab2Page" -> "tab2_page".
std::string Snake_case(const std::string &name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        bool upper = c >= 'A' && c <= 'Z';
        if (upper && i > 0) {
            char before = name[i - 1];
            // A capital gets an underscore after a small letter or a digit, not after another
            // capital, so "GPSView" becomes "gpsview". Underscores already in the name are kept
            // and not doubled.
            if ((before >= 'a' && before <= 'z') || (before >= '0' && before <= '9')) out += '_';
        }
        out += upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

struct Header_constant {
    std::string name;
    int value = 0;
    std::string where;        // for the conflict message
};

// Adds a constant unless it is already there with the same value; a different value is
// the error the generator exists to catch.
bool Add_constant(std::vector<Header_constant> &list, std::map<std::string, std::size_t> &index,
                  Header_constant constant, std::string &error)
{
    // The same constant may stand on several panels. Ok_button as 2 on two panels is written once;
    // as 2 on one and 3 on another it stops the generator with both places named.
    auto found = index.find(constant.name);
    if (found == index.end()) {
        // A position is stored, not a pointer, because the list moves its elements as it grows. It
        // is taken before push_back, so it is the index the new entry will get.
        index[constant.name] = list.size();
        list.push_back(std::move(constant));
        return true;
    }
    const Header_constant &first = list[found->second];
    if (first.value == constant.value) return true;
    error = "constant " + constant.name + " is " + std::to_string(first.value) + " (" +
            first.where + ") but " + std::to_string(constant.value) + " (" + constant.where +
            ")";
    return false;
}

// A family is a set of control constants that differ only in one number, as
// Live_fav1_title_display .. Live_fav8_title_display: the code indexes it by that number, so
// it is written as an array named without the number, entry 0 unused when the family starts
// at 1. Only families numbered without a gap from 0 or 1 and with two members or more count.
struct Family {
    // The map keeps members in order of their number, so its first and last keys are the family's
    // range.
    std::map<int, int> values;    // member number -> control number
};

std::string Family_text(const std::vector<Header_constant> &controls,
                        const std::map<std::string, std::string> &taken)
{
    std::map<std::string, Family> families;
    for (const Header_constant &constant : controls) {
        const std::string &name = constant.name;
        std::size_t start = name.find_first_of("0123456789");
        if (start == std::string::npos || start == 0) continue;
        std::size_t end = name.find_first_not_of("0123456789", start);
        if (end == std::string::npos) end = name.size();
        // A second group of digits leaves it unclear which one is the index, so Row1_col2 joins no
        // family.
        if (name.find_first_of("0123456789", end) != std::string::npos) continue;
        // At most three digits are accepted, which keeps stoi within int and limits an array to
        // 1000 entries.
        if (end - start > 3) continue;
        int number = std::stoi(name.substr(start, end - start));
        // Live_fav1_title_display is cut around its number and becomes Live_fav_title_display, the
        // name of the array.
        std::string family_name = name.substr(0, start) + name.substr(end);
        // Row_1_value would give Row__value, and C++ reserves names with a double underscore, so
        // such names form no family.
        if (family_name.find("__") != std::string::npos) continue;
        families[family_name].values[number] = constant.value;
    }
    std::string text;
    for (const auto &[name, family] : families) {
        // taken holds the names of the panels, controls and menu items in the header; an array
        // with one of those names would define it a second time.
        if (family.values.size() < 2 || taken.count(name)) continue;
        int first = family.values.begin()->first;
        int last = family.values.rbegin()->first;
        // Members 1, 2 and 3 span 3 - 1 + 1 = 3 and number three, so they pass. 1, 2 and 4 span
        // four but number three, so the family is left out.
        if (first > 1 || last - first + 1 != static_cast<int>(family.values.size())) continue;
        text += "inline constexpr int " + name + "[" + std::to_string(last + 1) + "] = {";
        for (int i = 0; i <= last; i++) {
            auto found = family.values.find(i);
            // Members 1 to 3 with controls 10, 11 and 12 give an array of 4 entries, {0, 10, 11,
            // 12}. The 0 fills the missing entry and cannot be mistaken for a control, since
            // control numbers start at 1.
            text += (i ? ", " : "") + std::to_string(found == family.values.end() ? 0 : found->second);
        }
        text += "};\n";
    }
    return text;
}

}  // namespace

Uir_file Uir_Parse(const std::string &text)
{
    Parser parser;
    return parser.Run(text);
}

// The pointer leads into file and is good for as long as that object lives unchanged. An unknown
// number gives nullptr, which LoadPanel reports as UIE_unknown_panel.
const Uir_panel_def *Uir_Find_panel(const Uir_file &file, int number)
{
    for (const Uir_panel_def &panel : file.panels)
        if (panel.number == number) return &panel;
    return nullptr;
}

std::vector<std::string> Uir_Callback_names(const Uir_file &file)
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    auto add = [&](const std::string &name) {
        // insert tells whether the name is new, so the result keeps the order of first appearance
        // without repeats: within a panel its own callback, then those of its controls, then those
        // of its menus.
        if (!name.empty() && seen.insert(name).second) names.push_back(name);
    };
    for (const Uir_panel_def &panel : file.panels) {
        add(panel.callback);
        for (const Uir_control_def &control : panel.controls) add(control.callback);
        for (const Uir_menu_def &menu : panel.menus)
            for (const Uir_menu_item_def &item : menu.items) add(item.callback);
    }
    return names;
}

std::string Uir_Panel_header_name(const std::string &constant)
{
    std::string rest = constant;
    // "PanelMainWindow" gives Uir_panel_main_window. A constant that is just "Panel" keeps its
    // text, since nothing would be left after the prefix, and gives Uir_panel_panel.
    if (rest.size() > 5 && rest.compare(0, 5, "Panel") == 0) rest = rest.substr(5);
    return "Uir_panel_" + Snake_case(rest);
}

// The header text is written after the checks have passed, so out stays empty on failure and error
// holds the reason.
bool Uir_Generate_header(const Uir_file &file, std::string &out, std::string &error)
{
    out.clear();
    if (!file.ok) {
        error = "the resource did not parse: line " + std::to_string(file.error_line) + ": " +
                file.error;
        return false;
    }
    std::vector<Header_constant> panels, controls, items;
    std::map<std::string, std::size_t> index_panels, index_controls, index_items;
    std::map<std::string, std::string> section_of;   // one name, one section
    auto add = [&](std::vector<Header_constant> &list, std::map<std::string, std::size_t> &index,
                   const char *section, Header_constant constant) {
        auto [at, fresh] = section_of.emplace(constant.name, section);
        // Equal values do not help here: the name would be written once in each section, and the
        // header would define it twice. Within one section Add_constant merges equal entries
        // instead.
        if (!fresh && at->second != section) {
            error = "constant " + constant.name + " names both a " + at->second + " and a " +
                    section;
            return false;
        }
        return Add_constant(list, index, std::move(constant), error);
    };
    for (const Uir_panel_def &panel : file.panels) {
        // Two different constants can lead to one header name: "PanelMain" and "Main" both give
        // Uir_panel_main. As panel numbers are unique, their values differ and Add_constant
        // reports the clash.
        if (!add(panels, index_panels, "panel",
                 {Uir_Panel_header_name(panel.constant), panel.number, "panel " + panel.constant}))
            return false;
    }
    for (const Uir_panel_def &panel : file.panels) {
        for (const Uir_control_def &control : panel.controls) {
            if (control.constant.empty()) continue;
            if (!add(controls, index_controls, "control",
                     {control.constant, control.number, "on " + panel.constant}))
                return false;
        }
        for (const Uir_menu_def &menu : panel.menus)
            for (const Uir_menu_item_def &item : menu.items) {
                if (item.separator || item.constant.empty()) continue;
                if (!add(items, index_items, "menu item",
                         {item.constant, item.number, "menu bar of " + panel.constant}))
                    return false;
            }
    }
    // Panels are listed by number, which is unique, so the order is fixed. Controls and menu items
    // stay in the order of the file. The indexes into panels no longer match after this and must
    // not be used again.
    std::sort(panels.begin(), panels.end(),
              [](const Header_constant &a, const Header_constant &b) { return a.value < b.value; });

    out = "// Generated from menu.uir by uirgen at build time; edit menu.uir, not this file.\n"
          "#pragma once\n";
    auto section = [&](const char *title, const std::vector<Header_constant> &list) {
        out += "\n// ";
        out += title;
        out += "\n";
        for (const Header_constant &constant : list)
            out += "constexpr int " + constant.name + " = " + std::to_string(constant.value) +
                   ";\n";
    };
    section("panels: the numbers LoadPanel takes", panels);
    section("controls: numbers on their panels", controls);
    section("menu-bar items", items);
    // Families are worked out from the merged controls, so a constant shared by several panels
    // counts as one member. The heading is left out when there are none.
    const std::string families = Family_text(controls, section_of);
    if (!families.empty())
        out += "\n// control families, indexed by their number\n" + families;
    return true;
}
