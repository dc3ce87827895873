// panelstate: the record file and saving and recalling real panels through it.
#include <gtest/gtest.h>

#include "platform/panelstate.h"
#include "platform/panelstate_format.h"
#include "platform/userint.h"
#include "platform/userint_internal.h"
#include "platform/widgets.h"
#include "test_support.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Equality for one list item. The two other Same overloads build on this one, so a field added to
// the item state has to be compared here, or the round-trip tests would not notice its loss.
bool Same(const Userint_item_state &a, const Userint_item_state &b)
{
    return a.label == b.label && a.value == b.value && a.value_is_text == b.value_is_text;
}

// Compares a control's own fields first and its items last, in order. The selection and the items
// count even when has_items is false, so a control without a list must also come back from the
// decoder with those fields as they were.
bool Same(const Userint_ctrl_state &a, const Userint_ctrl_state &b)
{
    if (a.control != b.control || a.kind != b.kind || a.value != b.value ||
        a.value_is_text != b.value_is_text || a.has_items != b.has_items ||
        a.selected != b.selected || a.items.size() != b.items.size())
        return false;
    // The item counts were found equal above, so b.items[i] is in range for every i.
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (!Same(a.items[i], b.items[i]))
            return false;
    return true;
}

// Walks both files in step, record by record, comparing record numbers and then the controls in
// order. Two files that hold the same controls in a different order within a record are different
// here.
bool Same(const Panelstate_file &a, const Panelstate_file &b)
{
    // The loop below tests only the left iterator for its end, so unequal sizes have to be ruled
    // out first or the right one could run past its last record.
    if (a.size() != b.size())
        return false;
    for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
        if (left->first != right->first || left->second.size() != right->second.size())
            return false;
        for (std::size_t i = 0; i < left->second.size(); ++i)
            if (!Same(left->second[i], right->second[i]))
                return false;
    }
    return true;
}

// Returns 0 to longest bytes, both ends included: with longest 12 the modulus is 13, so lengths 0
// to 12 occur. The text need not be valid UTF-8, and an embedded zero byte checks that the format
// stores lengths and does not stop at a terminator.
std::string Random_text(std::mt19937 &random, int longest)
{
    std::string text(random() % (longest + 1), '\0');
    for (char &c : text)
        c = static_cast<char>(random());   // any byte, zero included
    return text;
}

// Builds a file of up to three records with up to five controls each. All choices come from the
// caller's generator, so the result depends only on the seed and on how many draws went before.
Panelstate_file Random_file(std::mt19937 &random)
{
    Panelstate_file file;
    int records = random() % 4;
    for (int r = 0; r < records; ++r) {
        // The draw is cast to int before 5 is subtracted, which gives record numbers -5 to 34: a
        // draw of 2 becomes -3, where unsigned arithmetic would wrap to a huge number. A number
        // drawn twice reaches the same entry, so the file may hold fewer records than were drawn.
        std::vector<Userint_ctrl_state> &controls = file[static_cast<int>(random() % 40) - 5];
        controls.resize(random() % 6);
        for (Userint_ctrl_state &control : controls) {
            // Any 32-bit pattern is allowed, so negative control numbers have to survive encoding
            // too.
            control.control = static_cast<int>(random());
            control.kind = 1 + random() % 18;
            control.value = Random_text(random, 12);
            control.value_is_text = random() % 2;
            control.has_items = random() % 2;
            if (control.has_items) {
                control.items.resize(random() % 4);
                // A braced list is evaluated from left to right, so the three draws have a fixed
                // order and a seed gives the same items with every compiler.
                for (Userint_item_state &item : control.items)
                    item = {Random_text(random, 8), Random_text(random, 8), random() % 2 == 0};
                // Gives -1 up to the last index, -1 being no item. With three items the draw is 0
                // to 3 and the result -1 to 2; with none the modulus is 1, so the result is -1 and
                // there is no division by zero.
                control.selected = static_cast<int>(random() % (control.items.size() + 1)) - 1;
            }
        }
    }
    return file;
}

// A few changes of the kinds a damaged disk or a careless tool makes.
std::string Mutated(std::string bytes, std::mt19937 &random)
{
    int changes = 1 + random() % 4;
    // A cut at position 0 or an erase can leave nothing. The loop then stops, because the modulus
    // below would be zero.
    for (int i = 0; i < changes && !bytes.empty(); ++i) {
        std::size_t at = random() % bytes.size();
        // The result may equal the input: the new byte can match the old one and the inserted text
        // can be empty. Callers therefore cannot assume that a mutated file is refused.
        switch (random() % 5) {
        case 0: bytes[at] = static_cast<char>(random()); break;
        case 1: bytes.resize(at); break;
        case 2: bytes.insert(at, Random_text(random, 6)); break;
        // erase stops at the end of the string, so a count larger than what is left is harmless.
        case 3: bytes.erase(at, 1 + random() % 8); break;
        default:   // a length or count turned huge or negative
            // Overwrites up to four bytes and stops at the end of the string. If they cover a
            // whole 32-bit field, it reads as 4294967295 unsigned or -1 signed.
            for (std::size_t k = at; k < bytes.size() && k < at + 4; ++k)
                bytes[k] = static_cast<char>(0xFF);
        }
    }
    return bytes;
}

// Replaces the checksum, so that the decoder's structure checks are what must hold.
std::string Resealed(std::string bytes)
{
    // Without this test size() - 4 would wrap round for a shorter string, and resize would be
    // asked for an enormous length.
    if (bytes.size() < 4)
        return bytes;
    // The last four bytes are the old checksum. They go first, so that the new one is computed
    // over the header and records alone.
    bytes.resize(bytes.size() - 4);
    std::uint32_t crc = Panelstate_Crc32(bytes);
    // Appends the checksum low byte first: 0x11223344 is stored as 44 33 22 11.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((crc >> shift) & 0xFF));
    return bytes;
}

// The smallest useful file: record 1 with a single string control. Tests take the record out with
// at(1) to put it under other numbers.
Panelstate_file Small_file(const char *value)
{
    Userint_ctrl_state control;
    control.control = 2;
    control.kind = CTRL_STRING;
    control.value = value;
    control.value_is_text = true;
    return Panelstate_file{{1, {control}}};
}

// Lists the folder's direct entries, subfolders included, in no particular order, so only the
// count is fit for comparison.
std::vector<fs::path> Files_in(const fs::path &folder)
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    return files;
}

}  // namespace

// ---- the format, without panels

TEST(Panelstate_format, every_field_survives_encoding)
{
    // The seed is fixed, so the case number in a failure message is enough to reproduce the file
    // that failed.
    std::mt19937 random(104);
    for (int i = 0; i < 300; ++i) {
        Panelstate_file file = Random_file(random);
        std::optional<Panelstate_file> back = Panelstate_Decode(Panelstate_Encode(file));
        ASSERT_TRUE(back.has_value()) << "case " << i;
        EXPECT_TRUE(Same(*back, file)) << "case " << i;
    }
}

// Damages a valid file in ways that fall into two groups. Those passed through Resealed carry a
// matching checksum, so the check of the magic, version, record number or count has to refuse
// them; the others are left with whatever checksum they had, if any.
TEST(Panelstate_format, damaged_bytes_are_refused)
{
    std::string good = Panelstate_Encode(Small_file("Boston"));
    std::string wrong_version = good;
    // The eight characters of the magic fill bytes 0 to 7, so byte 8 is the first byte of the
    // version.
    wrong_version[8] = 2;
    std::string two_records = Panelstate_Encode(
        {{1, Small_file("a").at(1)}, {2, Small_file("b").at(1)}});
    // Both records numbered 1. The two bodies have the same size; the second record's number
    // follows the header (16 bytes), the first number and length (8) and the first body.
    std::string duplicate = two_records;
    // Takes off the 16-byte header and the 4-byte checksum, halves the rest, and subtracts the
    // record's number and length. If the file had 116 bytes, each record would take 48 and each
    // body 40, which puts the second record's number at 16 + 8 + 40 = 64.
    std::size_t body = (two_records.size() - 16 - 4) / 2 - 8;
    duplicate[16 + 8 + body] = 1;
    std::string huge_count = good;
    // Bytes 12 to 15, the end of the header, hold the record count. It becomes the largest 32-bit
    // value while the file still has one record, so the decoder must not rely on the count to size
    // or read anything.
    std::memset(huge_count.data() + 12, 0xFF, 4);

    // The flipped bit sits in byte 20, which is the first byte of the first record's length: the
    // record's number takes bytes 16 to 19.
    struct Case {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"magic only", "SKYPSTAT"},
        {"cut short", good.substr(0, good.size() - 5)},
        {"one byte missing", good.substr(0, good.size() - 1)},
        {"trailing byte", good + "x"},
        {"one bit flipped", [&] { std::string b = good; b[20] ^= 4; return b; }()},
        {"other magic", Resealed("SKYPSTAX" + good.substr(8))},
        {"newer version", Resealed(wrong_version)},
        {"duplicate record", Resealed(duplicate)},
        {"record count beyond the file", Resealed(huge_count)},
        {"text", "[record 1]\nvalue=1\n"},
    };
    // The undamaged two-record file has to decode. Otherwise the refusal of the duplicate made
    // from it would prove nothing about record numbers.
    ASSERT_TRUE(Panelstate_Decode(two_records).has_value());
    ASSERT_EQ(Panelstate_Decode(two_records)->size(), 2u);
    for (const Case &c : cases)
        EXPECT_FALSE(Panelstate_Decode(c.bytes).has_value()) << c.what;
}

TEST(Panelstate_format, random_and_mutated_files_never_break_the_reader)
{
    std::mt19937 random(1104);
    int accepted = 0;
    for (int i = 0; i < 6000; ++i) {
        std::string bytes;
        // Each kind of input gets 2000 cases. Random bytes hardly get past the magic, mutated
        // files mostly meet the checksum, and resealed ones reach the code that reads lengths and
        // counts.
        switch (i % 3) {
        case 0: bytes = Random_text(random, 300); break;
        case 1: bytes = Mutated(Panelstate_Encode(Random_file(random)), random); break;
        default: bytes = Resealed(Mutated(Panelstate_Encode(Random_file(random)), random));
        }
        std::optional<Panelstate_file> file = Panelstate_Decode(bytes);
        // Only pure noise must be refused in every case, since matching both the magic and the
        // checksum by chance is out of reach. The mutated kinds may remain valid files.
        if (i % 3 == 0) {
            EXPECT_FALSE(file.has_value()) << "random case " << i;
        }
        if (file) {
            ++accepted;
            // Whatever is accepted is a file the writer can write and read back alike.
            std::optional<Panelstate_file> again = Panelstate_Decode(Panelstate_Encode(*file));
            ASSERT_TRUE(again.has_value()) << "case " << i;
            EXPECT_TRUE(Same(*again, *file)) << "case " << i;
        }
    }
    // Some mutations (a changed byte inside a text) leave a valid file: the reader is exercised
    // beyond its checksum.
    EXPECT_GT(accepted, 0);
}

// Simulates the crash with the write limit, which makes a write stop after the given number of
// bytes and report failure. After each one the file on disk is read back as the next start of the
// program would read it.
TEST(Panelstate_file, an_interrupted_write_leaves_the_old_file_or_the_new)
{
    Temp_dir temp;
    std::string path = temp.file("setup.bin");
    Panelstate_file old_state = Small_file("old");
    Panelstate_file new_state = Small_file("new");
    // The second record makes the new file differ in record count as well as in text, so a mixture
    // of the two states could not pass for either.
    new_state[6] = Small_file("favourites").at(1);
    ASSERT_EQ(Panelstate_Write(path, Panelstate_Encode(old_state)), 0);
    std::string new_bytes = Panelstate_Encode(new_state);

    // A crash after any number of bytes, up to just before the rename.
    for (std::size_t written = 0; written <= new_bytes.size(); written += 7) {
        Panelstate_Set_write_limit(written);
        EXPECT_LT(Panelstate_Write(path, new_bytes), 0);
        // The limit stays in force until it is cleared, and would otherwise make later writes fail
        // too, including those of other tests.
        Panelstate_Set_write_limit(std::nullopt);
        std::optional<Panelstate_file> seen = Panelstate_Read(path);
        ASSERT_TRUE(seen.has_value()) << written << " bytes written";
        EXPECT_TRUE(Same(*seen, old_state)) << written << " bytes written";
    }
    // The crashed writes left their temporary files; they confuse neither reader nor writer.
    std::size_t leftovers = Files_in(temp.path()).size();
    // More than one entry means that at least one temporary file lies beside setup.bin, so the
    // clean write below really does meet leftovers.
    EXPECT_GT(leftovers, 1u);
    ASSERT_EQ(Panelstate_Write(path, new_bytes), 0);
    EXPECT_EQ(Files_in(temp.path()).size(), leftovers);   // a clean write leaves no file behind
    std::optional<Panelstate_file> seen = Panelstate_Read(path);
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(Same(*seen, new_state));
}

TEST(Panelstate_file, a_crash_before_the_first_save_leaves_no_file)
{
    Temp_dir temp;
    std::string path = temp.file("setup.bin");
    // Ten bytes end inside the 16-byte header, so a partly written file under the final name could
    // not be taken for a valid one.
    Panelstate_Set_write_limit(10);
    EXPECT_LT(Panelstate_Write(path, Panelstate_Encode(Small_file("x"))), 0);
    Panelstate_Set_write_limit(std::nullopt);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(Panelstate_Read(path).has_value());
    // The parent folders do not exist. The failure to create the file is reported by a negative
    // result, as a cut write is.
    EXPECT_LT(Panelstate_Write(temp.file("no/such/folder/setup.bin"), "x"), 0);
}

// ---- real panels

namespace {

// A panel with controls of many kinds, discarded when the object goes out of scope. Each instance
// creates its controls in the same order, which lets a record saved from one be recalled into
// another. It should not be copied, since both copies would discard the same panel.
struct Value_panel {
    int panel = 0;
    int numeric, string, message, text_box, check, toggle, led, thermometer, gauge, dial;
    int favourites, units, empty_ring;

    Value_panel()
    {
        panel = NewPanel(0, "Settings", 10, 10, 400, 600);
        numeric = NewCtrl(panel, CTRL_NUMERIC, "Interval", 10, 10);
        string = NewCtrl(panel, CTRL_STRING, "City", 40, 10);
        message = NewCtrl(panel, CTRL_TEXT_MSG, "Note", 70, 10);
        text_box = NewCtrl(panel, CTRL_TEXT_BOX, "Log", 100, 10);
        check = NewCtrl(panel, CTRL_CHECK_BOX, "Start hidden", 160, 10);
        toggle = NewCtrl(panel, CTRL_TOGGLE, "Balloon", 190, 10);
        led = NewCtrl(panel, CTRL_LED, "Alarm", 220, 10);
        thermometer = NewCtrl(panel, CTRL_THERMOMETER, "Temperature", 10, 300);
        gauge = NewCtrl(panel, CTRL_GAUGE, "Pressure", 100, 300);
        dial = NewCtrl(panel, CTRL_DIAL, "Wind", 200, 300);
        favourites = NewCtrl(panel, CTRL_LIST_BOX, "Favourites", 250, 10);
        units = NewCtrl(panel, CTRL_RING, "Units", 330, 10);
        empty_ring = NewCtrl(panel, CTRL_RING, "Spare", 360, 10);
    }
    ~Value_panel() { DiscardPanel(panel); }

    // The values chosen exercise what a format may lose: fractions, bytes beyond ASCII, a tab,
    // line ends, an empty item value and an empty list. Expect_first_values repeats them
    // literally, so the two have to be changed together.
    void Set_first_values()
    {
        SetCtrlVal(panel, numeric, 0.1);                 // not exact in binary
        SetCtrlVal(panel, string, "Z\xC3\xBCrich\tCH");
        SetCtrlVal(panel, message, "Updated 10:42");
        ResetTextBox(panel, text_box, "line one\nline two");
        SetCtrlVal(panel, check, 1);
        SetCtrlVal(panel, toggle, 1);
        SetCtrlVal(panel, led, 1);
        SetCtrlVal(panel, thermometer, 72.5);
        SetCtrlVal(panel, gauge, 7.25);
        SetCtrlVal(panel, dial, 3.0);
        // Index -1 in the insertions below appends, so the list is emptied first; otherwise items
        // from an earlier call would stay in front and shift the indexes.
        ClearListCtrl(panel, favourites);
        InsertListItem(panel, favourites, -1, "Home", "");
        InsertListItem(panel, favourites, -1, "Boston, MA", "/feed?zip=02101");
        InsertListItem(panel, favourites, -1, "Nome, AK", "/feed?zip=99762");
        // Indexes count from zero, so 2 selects the last of the three items.
        SetCtrlIndex(panel, favourites, 2);
        ClearListCtrl(panel, units);
        InsertListItem(panel, units, -1, "Fahrenheit", 0);
        InsertListItem(panel, units, -1, "Celsius", 1);
        SetCtrlIndex(panel, units, 1);
        ClearListCtrl(panel, empty_ring);
    }

    // Gives every control a value different from Set_first_values, so one that a recall skips
    // shows up in Expect_first_values. The lists differ in length too: one favourite against
    // three, three units against two.
    void Set_other_values()
    {
        SetCtrlVal(panel, numeric, 99.0);
        SetCtrlVal(panel, string, "Oslo");
        SetCtrlVal(panel, message, "");
        ResetTextBox(panel, text_box, "other");
        SetCtrlVal(panel, check, 0);
        SetCtrlVal(panel, toggle, 0);
        SetCtrlVal(panel, led, 0);
        SetCtrlVal(panel, thermometer, -10.0);
        SetCtrlVal(panel, gauge, 1.0);
        SetCtrlVal(panel, dial, 9.0);
        ClearListCtrl(panel, favourites);
        InsertListItem(panel, favourites, -1, "Only", "/feed?zip=1");
        ClearListCtrl(panel, units);
        InsertListItem(panel, units, -1, "Kelvin", 7);
        InsertListItem(panel, units, -1, "Rankine", 8);
        InsertListItem(panel, units, -1, "Delisle", 9);
        // Index 2 does not exist in the saved list of two units, so the recall has to replace the
        // selection along with the items.
        SetCtrlIndex(panel, units, 2);
        // The saved list is empty, so the recall must remove this item. Merely adding saved items
        // to the present ones would leave it there.
        InsertListItem(panel, empty_ring, -1, "Stray", 5);
    }

    std::string Text(int control) const
    {
        char text[512] = "";
        GetCtrlValSize(panel, control, text, sizeof text);
        return text;
    }
    // This and the other number readers start from a value that no test expects, so a read that
    // stores nothing cannot look like a right answer.
    double Number(int control) const
    {
        double value = -1;
        GetCtrlVal(panel, control, &value);
        return value;
    }
    int Integer(int control) const
    {
        int value = -1;
        GetCtrlVal(panel, control, &value);
        return value;
    }
    int Items(int control) const
    {
        int count = -1;
        GetNumListItems(panel, control, &count);
        return count;
    }
    int Index(int control) const
    {
        // Starts at -2 because -1 is itself a meaningful index, that of no selection.
        int index = -2;
        GetCtrlIndex(panel, control, &index);
        return index;
    }
    std::string Label(int control, int index) const
    {
        // The call is given no buffer size, so a label used in these tests must fit in 256 bytes
        // with its terminator. The same holds for Text_value.
        char label[256] = "";
        GetLabelFromIndex(panel, control, index, label);
        return label;
    }
    std::string Text_value(int control, int index) const
    {
        char value[256] = "";
        GetValueFromIndex(panel, control, index, value);
        return value;
    }
    // For lists whose items carry integers, such as units; favourites carries text and is read
    // with Text_value.
    int Int_value(int control, int index) const
    {
        int value = -1;
        GetValueFromIndex(panel, control, index, &value);
        return value;
    }

    void Expect_first_values() const
    {
        // The comparison is exact, without tolerance: the number that comes back must be the same
        // double that was saved.
        EXPECT_EQ(Number(numeric), 0.1);
        EXPECT_EQ(Text(string), "Z\xC3\xBCrich\tCH");
        EXPECT_EQ(Text(message), "Updated 10:42");
        EXPECT_EQ(Text(text_box), "line one\nline two");
        EXPECT_EQ(Integer(check), 1);
        EXPECT_EQ(Integer(toggle), 1);
        EXPECT_EQ(Integer(led), 1);
        EXPECT_EQ(Number(thermometer), 72.5);
        EXPECT_EQ(Number(gauge), 7.25);
        EXPECT_EQ(Number(dial), 3.0);

        // The index reads below need all three items. A failed ASSERT returns from this method
        // only, so the calling test still carries on.
        ASSERT_EQ(Items(favourites), 3);
        EXPECT_EQ(Label(favourites, 0), "Home");
        EXPECT_EQ(Text_value(favourites, 0), "");
        EXPECT_EQ(Label(favourites, 1), "Boston, MA");
        EXPECT_EQ(Text_value(favourites, 1), "/feed?zip=02101");
        EXPECT_EQ(Label(favourites, 2), "Nome, AK");
        EXPECT_EQ(Text_value(favourites, 2), "/feed?zip=99762");
        EXPECT_EQ(Index(favourites), 2);

        ASSERT_EQ(Items(units), 2);
        EXPECT_EQ(Label(units, 1), "Celsius");
        EXPECT_EQ(Int_value(units, 0), 0);
        EXPECT_EQ(Int_value(units, 1), 1);
        EXPECT_EQ(Index(units), 1);
        EXPECT_EQ(Items(empty_ring), 0);
    }
};

}  // namespace

TEST(Panelstate_panels, every_value_and_every_list_come_back)
{
    Temp_dir temp;
    std::string path = temp.file("setup.bin");
    Value_panel settings;
    settings.Set_first_values();
    ASSERT_EQ(SavePanelState(settings.panel, path.c_str(), 6), 0);
    // Without this change the panel would still show the saved values, and a recall that did
    // nothing would pass.
    settings.Set_other_values();
    ASSERT_EQ(RecallPanelState(settings.panel, path.c_str(), 6), 0);
    settings.Expect_first_values();

    // Another panel of the same make (the next start of the program) reads the same record.
    Value_panel next_start;
    next_start.Set_other_values();
    ASSERT_EQ(RecallPanelState(next_start.panel, path.c_str(), 6), 0);
    next_start.Expect_first_values();
}

TEST(Panelstate_panels, saving_one_record_keeps_the_others)
{
    Temp_dir temp;
    std::string path = temp.file("setup.bin");
    int panel = NewPanel(0, "Options", 10, 10, 100, 200);
    int interval = NewCtrl(panel, CTRL_NUMERIC, "Interval", 10, 10);
    struct Step {
        int record;
        int value;
    } steps[] = {{1, 10}, {2, 20}, {13, 130}, {1, 11}};   // record 1 is written twice
    for (const Step &step : steps) {
        SetCtrlVal(panel, interval, step.value);
        ASSERT_EQ(SavePanelState(panel, path.c_str(), step.record), 0);
    }
    struct Expect {
        int record;
        int value;
    } expected[] = {{2, 20}, {13, 130}, {1, 11}};
    for (const Expect &e : expected) {
        // Clears away the value left by the previous recall, so each record has to supply its own.
        SetCtrlVal(panel, interval, -1);
        ASSERT_EQ(RecallPanelState(panel, path.c_str(), e.record), 0) << "record " << e.record;
        int value = 0;
        GetCtrlVal(panel, interval, &value);
        EXPECT_EQ(value, e.value) << "record " << e.record;
    }
    std::optional<Panelstate_file> file = Panelstate_Read(path);
    ASSERT_TRUE(file.has_value());
    // Four saves to three record numbers leave three records: the second save of record 1 replaced
    // the first.
    EXPECT_EQ(file->size(), 3u);
    DiscardPanel(panel);
}

// Saves made while the file is held reach the disk together at the release, over the records
// the file already held; a save to another file is not held.
TEST(Panelstate_panels, held_saves_are_written_together_at_the_release)
{
    Temp_dir temp;
    std::string path = temp.file("setup.bin");
    std::string other = temp.file("other.bin");
    int panel = NewPanel(0, "Options", 10, 10, 100, 200);
    int interval = NewCtrl(panel, CTRL_NUMERIC, "Interval", 10, 10);
    // Record 13 goes to disk before the hold, to show later that the release merges into the file
    // and does not replace its contents.
    SetCtrlVal(panel, interval, 5);
    ASSERT_EQ(SavePanelState(panel, path.c_str(), 13), 0);
    std::string before = Read_file(path);

    // Holding applies to this path and lasts until Panelstate_Release. Saves in between report
    // success although their bytes are not yet on disk, so a write error can only appear in the
    // result of the release.
    Panelstate_Hold(path.c_str());
    for (int record : {1, 3}) {
        SetCtrlVal(panel, interval, record * 10);
        EXPECT_EQ(SavePanelState(panel, path.c_str(), record), 0);
    }
    EXPECT_EQ(SavePanelState(panel, other.c_str(), 2), 0);
    EXPECT_EQ(Read_file(path), before) << "nothing written while held";
    EXPECT_TRUE(std::filesystem::exists(other)) << "another file is saved at once";
    ASSERT_EQ(Panelstate_Release(), 0);

    std::optional<Panelstate_file> file = Panelstate_Read(path);
    ASSERT_TRUE(file.has_value());
    // Record 13 from before the hold plus the held records 1 and 3.
    EXPECT_EQ(file->size(), 3u);
    for (auto [record, value] : {std::pair{13, 5}, {1, 10}, {3, 30}}) {
        ASSERT_EQ(RecallPanelState(panel, path.c_str(), record), 0) << "record " << record;
        int read = 0;
        GetCtrlVal(panel, interval, &read);
        EXPECT_EQ(read, value) << "record " << record;
    }
    // after the release a save writes at once again
    SetCtrlVal(panel, interval, 7);
    ASSERT_EQ(SavePanelState(panel, path.c_str(), 13), 0);
    ASSERT_EQ(RecallPanelState(panel, path.c_str(), 13), 0);
    int read = 0;
    GetCtrlVal(panel, interval, &read);
    EXPECT_EQ(read, 7);
    DiscardPanel(panel);
}

TEST(Panelstate_panels, no_record_to_recall_answers_minus_94_and_changes_nothing)
{
    Temp_dir temp;
    int panel = NewPanel(0, "Location", 10, 10, 100, 200);
    int city = NewCtrl(panel, CTRL_STRING, "City", 10, 10);
    SetCtrlVal(panel, city, "kept");
    std::string valid = temp.file("valid.bin");
    ASSERT_EQ(SavePanelState(panel, valid.c_str(), 2), 0);
    std::string bytes = Read_file(valid);
    // A folder stands where the last case looks for its file, so the path exists but cannot be
    // read as a file.
    fs::create_directory(temp.path() / "folder.bin");

    std::mt19937 random(94);
    struct Case {
        const char *what;
        std::optional<std::string> contents;   // nothing: the file is not written
        const char *name;
    } cases[] = {
        {"record not in the file", bytes, "other-record.bin"},
        {"missing file", std::nullopt, "missing.bin"},
        {"empty file", std::string(), "empty.bin"},
        {"cut in half", bytes.substr(0, bytes.size() / 2), "half.bin"},
        {"random bytes", Random_text(random, 400), "random.bin"},
        {"a folder", std::nullopt, "folder.bin"},
    };
    for (const Case &c : cases) {
        std::string path = temp.file(c.name);
        // Only cases with contents write a file, so the missing one stays missing and the folder
        // is left alone. The first case writes an intact file that holds record 2 only, while the
        // recall asks for record 1.
        if (c.contents)
            Write_file(path, *c.contents);
        // Set again for each case, so a change made by one failing case does not make the next
        // ones fail as well.
        SetCtrlVal(panel, city, "kept");
        EXPECT_EQ(RecallPanelState(panel, path.c_str(), 1), UIE_no_such_record) << c.what;
        char text[64] = "";
        GetCtrlValSize(panel, city, text, sizeof text);
        EXPECT_STREQ(text, "kept") << c.what;
    }
    DiscardPanel(panel);
}

TEST(Panelstate_panels, an_unreadable_file_is_replaced_by_the_saved_record)
{
    Temp_dir temp;
    std::string path = temp.file("setup.bin");
    Write_file(path, "not a panel state file at all");
    int panel = NewPanel(0, "Csv", 10, 10, 100, 200);
    NewCtrl(panel, CTRL_STRING, "Folder", 10, 10);
    ASSERT_EQ(SavePanelState(panel, path.c_str(), 14), 0);
    std::optional<Panelstate_file> file = Panelstate_Read(path);
    ASSERT_TRUE(file.has_value());
    // The unreadable contents contribute nothing: the save starts from an empty set of records and
    // adds its own.
    ASSERT_EQ(file->size(), 1u);
    EXPECT_EQ(file->begin()->first, 14);
    DiscardPanel(panel);
}

TEST(Panelstate_panels, a_crash_while_saving_keeps_the_saved_values)
{
    Temp_dir temp;
    std::string path = temp.file("setup.bin");
    int panel = NewPanel(0, "Alarm", 10, 10, 100, 200);
    int limit = NewCtrl(panel, CTRL_NUMERIC, "Maximum", 10, 10);
    SetCtrlVal(panel, limit, 90);
    ASSERT_EQ(SavePanelState(panel, path.c_str(), 11), 0);
    SetCtrlVal(panel, limit, 100);
    // Twenty bytes cover the 16-byte header and the first record's number, so the write breaks off
    // before the new value of 100 is reached.
    Panelstate_Set_write_limit(20);
    EXPECT_EQ(SavePanelState(panel, path.c_str(), 11), Panelstate_io_error);
    Panelstate_Set_write_limit(std::nullopt);
    ASSERT_EQ(RecallPanelState(panel, path.c_str(), 11), 0);
    int value = 0;
    GetCtrlVal(panel, limit, &value);
    EXPECT_EQ(value, 90);
    DiscardPanel(panel);
}

TEST(Panelstate_panels, unknown_panels_are_refused_and_write_nothing)
{
    Temp_dir temp;
    std::string path = temp.file("setup.bin");
    // Zero, a negative number and a handle that was not created. The file does not exist either,
    // yet the recall answers with the invalid handle and not with the missing record, so the panel
    // is checked first.
    for (int panel : {0, -3, 987654}) {
        EXPECT_EQ(SavePanelState(panel, path.c_str(), 1), UIE_invalid_handle) << panel;
        EXPECT_EQ(RecallPanelState(panel, path.c_str(), 1), UIE_invalid_handle) << panel;
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(Panelstate_panels, damaged_records_that_pass_the_reader_never_break_the_panel)
{
    // Structurally valid files with nonsense in them: wrong kinds, selections beyond the
    // items, items on controls that have none, controls the panel does not have.
    Temp_dir temp;
    std::string path = temp.file("setup.bin");
    Value_panel panel;
    panel.Set_first_values();
    ASSERT_EQ(SavePanelState(panel.panel, path.c_str(), 1), 0);
    std::string good = Read_file(path);
    std::mt19937 random(601);
    for (int i = 0; i < 300; ++i) {
        // Every case starts again from the intact bytes, so damage does not pile up. The panel
        // does carry over, and meets each file in the state the previous one left.
        Write_file(path, Resealed(Mutated(good, random)));
        int result = RecallPanelState(panel.panel, path.c_str(), 1);
        // Both outcomes are acceptable: 0 when the damaged record could still be applied, a
        // negative code when it was refused.
        EXPECT_LE(result, 0) << "case " << i;
    }
    for (int i = 0; i < 100; ++i) {
        Panelstate_file file = Random_file(random);
        // The right side is evaluated before file[1] creates its entry, so empty() and begin()
        // still see the random file as it was. Its first record is copied to number 1, the one
        // recalled below; a file without records gets an empty one.
        file[1] = file.empty() ? std::vector<Userint_ctrl_state>{} : file.begin()->second;
        // Random_file draws control numbers from the whole 32-bit range, which would hardly ever
        // meet a control of the panel. Numbers 1 to 14 make wrong kinds and repeated controls land
        // on real ones; the panel has thirteen controls, so some numbers find none.
        for (Userint_ctrl_state &control : file[1])
            control.control = 1 + static_cast<int>(random() % 14);   // the panel's numbers
        Write_file(path, Panelstate_Encode(file));
        // The result is not examined: the point is that the panel survives values and items that
        // do not suit its controls.
        RecallPanelState(panel.panel, path.c_str(), 1);
    }
}

// A meter saved before it was ever given a value comes back without one: it must not show a
// reading of 0 after the next start, before any data has come.
TEST(Panelstate_panels, meter_without_a_value_comes_back_without_one)
{
    Temp_dir temp;
    std::string path = temp.file("setup.bin");
    Value_panel fresh;
    ASSERT_EQ(SavePanelState(fresh.panel, path.c_str(), 6), 0);
    Value_panel shown;
    // Gives the second panel's meter a reading, so the recall has to take it away and not merely
    // leave an unset meter alone.
    SetCtrlVal(shown.panel, shown.thermometer, 72.5);
    ASSERT_EQ(RecallPanelState(shown.panel, path.c_str(), 6), 0);
    // The cast is unchecked, so the control has to be one that a Meter_widget displays, as the
    // thermometer is.
    auto *meter = static_cast<Meter_widget *>(Userint_Ctrl_widget(shown.panel, shown.thermometer));
    EXPECT_FALSE(meter->Shows_value());
    SetCtrlVal(shown.panel, shown.thermometer, 60.0);
    EXPECT_TRUE(meter->Shows_value());
}

// Every save keeps the file it replaces, when that was intact, so a file damaged later can be
// put back from the last good one; a damaged file never becomes the backup.
TEST(Panelstate_panels, a_save_keeps_the_previous_intact_file_as_backup)
{
    Temp_dir temp;
    std::string path = temp.file("setup.bin");
    std::string backup = path + Panelstate_backup_suffix;
    int panel = NewPanel(0, "Options", 10, 10, 100, 200);
    int interval = NewCtrl(panel, CTRL_NUMERIC, "Interval", 10, 10);
    auto save = [&](int value) {
        SetCtrlVal(panel, interval, value);
        ASSERT_EQ(SavePanelState(panel, path.c_str(), 13), 0);
    };
    // Recalls record 13 from the given file and returns its value, or -1 if there is none to
    // recall. It uses the same control as save, which does no harm because save sets its value
    // first.
    auto kept_in = [&](const std::string &file) {
        int value = -1;
        SetCtrlVal(panel, interval, -1);
        if (RecallPanelState(panel, file.c_str(), 13) == 0)
            GetCtrlVal(panel, interval, &value);
        return value;
    };

    save(10);
    EXPECT_FALSE(fs::exists(backup)) << "nothing to keep before the first save";
    // The file being replaced holds 10, so that is what moves to the backup; the next save moves
    // 20 there in turn.
    save(20);
    EXPECT_EQ(kept_in(backup), 10);
    save(30);
    EXPECT_EQ(kept_in(backup), 20);
    EXPECT_EQ(kept_in(path), 30);

    Write_file(path, "damaged");
    // The file now on disk is damaged, so the backup is left at 20 while the main file gets 40.
    // Copying without a check would have lost the last intact state.
    save(40);
    EXPECT_EQ(kept_in(backup), 20) << "the damaged file is not kept as the backup";
    EXPECT_EQ(kept_in(path), 40);
    // The two entries are setup.bin and its backup.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), {}), 2) << "no temporary left";
    DiscardPanel(panel);
}

// Three answers are told apart: 1 for an intact file, 0 for none at all, and -1 for something that
// is there but cannot be used. A zero-length file belongs to the last group, not with the missing
// ones.
TEST(Panelstate_file, check_tells_intact_missing_and_damaged_apart)
{
    Temp_dir temp;
    std::string good = Panelstate_Encode(Small_file("Boston"));
    struct Case {
        const char *what;
        std::optional<std::string> bytes;   // nullopt: no file
        int expected;
    } cases[] = {
        {"intact", good, 1},
        {"missing", std::nullopt, 0},
        {"zero length", std::string(), -1},
        {"cut short", good.substr(0, good.size() / 2), -1},
        {"one bit flipped", [&] { std::string b = good; b[20] ^= 4; return b; }(), -1},
        {"trailing garbage", good + "garbage", -1},
    };
    for (const Case &c : cases) {
        // Each case has a file name of its own, so the missing case cannot find a file written by
        // another.
        std::string path = temp.file(std::string(c.what) + ".bin");
        if (c.bytes)
            Write_file(path, *c.bytes);
        EXPECT_EQ(Panelstate_Check_file(path.c_str()), c.expected) << c.what;
    }
    EXPECT_EQ(Panelstate_Check_file(temp.path().c_str()), -1) << "a folder in its place";
}
