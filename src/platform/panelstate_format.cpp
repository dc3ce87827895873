// panelstate_format: encoding, decoding and the atomic write of panel-state files
// (layout in panelstate_format.h).
#include "platform/panelstate_format.h"

#include "platform/panelstate.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char Magic[8] = {'S', 'K', 'Y', 'P', 'S', 'T', 'A', 'T'};
constexpr std::uint32_t Format_version = 1;
constexpr std::uint8_t Flag_text = 1;
constexpr std::uint8_t Flag_items = 2;
// The smallest encodings, used to refuse counts the remaining bytes cannot hold before
// anything is allocated for them.
constexpr std::size_t Min_record_bytes = 4 + 4 + 4;
constexpr std::size_t Min_control_bytes = 4 + 4 + 1 + 4 + 4 + 4;
constexpr std::size_t Min_item_bytes = 4 + 4 + 1;

struct Panelstate_format_state {
    std::mutex lock;
    std::optional<std::size_t> write_limit;   // test hook; empty = write everything
};

Panelstate_format_state &State()
{
    static Panelstate_format_state state;
    return state;
}

// ---- encoding

void Put_u32(std::string &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void Put_i32(std::string &out, int value) { Put_u32(out, static_cast<std::uint32_t>(value)); }

void Put_string(std::string &out, const std::string &text)
{
    Put_u32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

std::string Encode_body(const std::vector<Userint_ctrl_state> &controls)
{
    std::string body;
    Put_u32(body, static_cast<std::uint32_t>(controls.size()));
    for (const Userint_ctrl_state &control : controls) {
        Put_i32(body, control.control);
        Put_i32(body, control.kind);
        body.push_back(static_cast<char>((control.value_is_text ? Flag_text : 0) |
                                         (control.has_items ? Flag_items : 0)));
        Put_string(body, control.value);
        Put_i32(body, control.selected);
        Put_u32(body, static_cast<std::uint32_t>(control.items.size()));
        for (const Userint_item_state &item : control.items) {
            Put_string(body, item.label);
            Put_string(body, item.value);
            body.push_back(static_cast<char>(item.value_is_text ? Flag_text : 0));
        }
    }
    return body;
}

// ---- decoding: a cursor that refuses to read past the end

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Left() const { return bytes_.size() - at_; }
    bool Done() const { return at_ == bytes_.size(); }

    bool U8(std::uint8_t &value)
    {
        if (Left() < 1)
            return false;
        value = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    bool U32(std::uint32_t &value)
    {
        if (Left() < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[at_ + i]))
                     << (8 * i);
        at_ += 4;
        return true;
    }
    bool I32(int &value)
    {
        std::uint32_t raw = 0;
        if (!U32(raw))
            return false;
        value = static_cast<int>(raw);
        return true;
    }
    bool Bytes(std::size_t count, std::string_view &out)
    {
        if (count > Left())
            return false;
        out = bytes_.substr(at_, count);
        at_ += count;
        return true;
    }
    bool String(std::string &out)
    {
        std::uint32_t length = 0;
        std::string_view text;
        if (!U32(length) || !Bytes(length, text))
            return false;
        out.assign(text);
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

bool Decode_item(Reader &in, Userint_item_state &item)
{
    std::uint8_t flags = 0;
    if (!in.String(item.label) || !in.String(item.value) || !in.U8(flags))
        return false;
    if ((flags & ~Flag_text) != 0)
        return false;
    item.value_is_text = (flags & Flag_text) != 0;
    return true;
}

bool Decode_control(Reader &in, Userint_ctrl_state &control)
{
    std::uint8_t flags = 0;
    std::uint32_t item_count = 0;
    if (!in.I32(control.control) || !in.I32(control.kind) || !in.U8(flags) ||
        !in.String(control.value) || !in.I32(control.selected) || !in.U32(item_count))
        return false;
    if ((flags & ~(Flag_text | Flag_items)) != 0)
        return false;
    control.value_is_text = (flags & Flag_text) != 0;
    control.has_items = (flags & Flag_items) != 0;
    if (item_count > in.Left() / Min_item_bytes)
        return false;
    control.items.resize(item_count);
    for (Userint_item_state &item : control.items)
        if (!Decode_item(in, item))
            return false;
    return true;
}

bool Decode_body(std::string_view body, std::vector<Userint_ctrl_state> &controls)
{
    Reader in(body);
    std::uint32_t count = 0;
    if (!in.U32(count) || count > in.Left() / Min_control_bytes)
        return false;
    controls.resize(count);
    for (Userint_ctrl_state &control : controls)
        if (!Decode_control(in, control))
            return false;
    return in.Done();
}

// ---- writing

int Write_all(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Panelstate_io_error;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Flushes the folder, so that the rename itself survives a power cut.
void Sync_folder(const std::filesystem::path &folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The mode of the file being replaced, so a save does not change who may read it.
mode_t Mode_to_keep(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return info.st_mode & 07777;
    return 0644;
}

}  // namespace

std::uint32_t Panelstate_Crc32(std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes)
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string Panelstate_Encode(const Panelstate_file &file)
{
    std::string out(Magic, sizeof Magic);
    Put_u32(out, Format_version);
    Put_u32(out, static_cast<std::uint32_t>(file.size()));
    for (const auto &[number, controls] : file) {
        std::string body = Encode_body(controls);
        Put_i32(out, number);
        Put_u32(out, static_cast<std::uint32_t>(body.size()));
        out += body;
    }
    Put_u32(out, Panelstate_Crc32(out));
    return out;
}

std::optional<Panelstate_file> Panelstate_Decode(std::string_view bytes)
{
    if (bytes.size() < sizeof Magic + 4 + 4 + 4 || bytes.size() > Panelstate_max_file_bytes)
        return std::nullopt;
    std::string_view content = bytes.substr(0, bytes.size() - 4);
    std::uint32_t stored_crc = 0;
    Reader trailer(bytes.substr(bytes.size() - 4));
    trailer.U32(stored_crc);
    if (stored_crc != Panelstate_Crc32(content))
        return std::nullopt;

    Reader in(content);
    std::string_view magic;
    std::uint32_t version = 0, count = 0;
    if (!in.Bytes(sizeof Magic, magic) || magic != std::string_view(Magic, sizeof Magic) ||
        !in.U32(version) || version != Format_version || !in.U32(count) ||
        count > in.Left() / Min_record_bytes)
        return std::nullopt;

    Panelstate_file file;
    for (std::uint32_t i = 0; i < count; ++i) {
        int number = 0;
        std::uint32_t length = 0;
        std::string_view body;
        if (!in.I32(number) || !in.U32(length) || !in.Bytes(length, body))
            return std::nullopt;
        auto [where, inserted] = file.try_emplace(number);
        if (!inserted || !Decode_body(body, where->second))
            return std::nullopt;
    }
    if (!in.Done())
        return std::nullopt;
    return file;
}

std::optional<Panelstate_file> Panelstate_Read(const std::string &path)
{
    try {
        std::ifstream stream(path, std::ios::binary);
        if (!stream)
            return std::nullopt;
        stream.seekg(0, std::ios::end);
        std::streamoff size = stream.tellg();
        if (size < 0 || static_cast<std::uintmax_t>(size) > Panelstate_max_file_bytes)
            return std::nullopt;
        stream.seekg(0, std::ios::beg);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        stream.read(bytes.data(), size);
        if (stream.gcount() != size)
            return std::nullopt;
        return Panelstate_Decode(bytes);
    } catch (...) {
        return std::nullopt;
    }
}

int Panelstate_Write(const std::string &path, const std::string &bytes)
{
    std::optional<std::size_t> limit;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        limit = State().write_limit;
    }
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::string temp = path + Panelstate_temporary_suffix + "XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return Panelstate_io_error;
    ::fchmod(fd, Mode_to_keep(path));

    if (limit) {
        // The hook: stop here as a crash would, leaving the temporary file behind.
        Write_all(fd, bytes.data(), std::min(*limit, bytes.size()));
        ::close(fd);
        return Panelstate_io_error;
    }
    bool written = Write_all(fd, bytes.data(), bytes.size()) == 0 && ::fsync(fd) == 0;
    int failure = written ? 0 : errno;
    bool closed = ::close(fd) == 0;
    if (!closed && written)
        failure = errno;
    written = closed && written;
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (written)
            failure = errno;
        ::unlink(temp.c_str());
        errno = failure;        // the caller reports why (a full disk: ENOSPC)
        return Panelstate_io_error;
    }
    Sync_folder(folder);
    return 0;
}

void Panelstate_Set_write_limit(std::optional<std::size_t> bytes)
{
    std::lock_guard<std::mutex> hold(State().lock);
    State().write_limit = bytes;
}
