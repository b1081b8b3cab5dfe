/*
 * Compiles the text of a resource script into binary resources collected in m_resources. Tokenize
 * first splits the whole text, applying #define as it goes; Parse then walks the tokens and hands
 * each body to the method for its type, which fills the data of one CResource. Strings are the
 * exception: they gather in m_strings over the whole script and become resources only at the end.
 * Methods return false after Fail has recorded a message, and a tokenizer fault travels to the
 * parser as an End token that carries text. The language in force is shared state that each new
 * resource or string picks up.
 */
#include "CResourceScript.h"

#include "ByteOutput.h"

#include <platform/resource_format.h>
#include <winuser.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace vantor_rc {

namespace rsrc = platform::rsrc;

namespace {

// Assembles up to four bytes, lowest first: 36 00 00 00 gives 0x36, or 54. Bounds are the caller's
// duty; ParseImageFile checks for 54 bytes before its first call.
uint32_t ReadLe(const std::vector<uint8_t>& bytes, size_t offset, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

struct CVirtualKeyName {
    const char* m_pszName;
    uint16_t m_nKey;
};

// Stringizing the macro name keeps the script's spelling and the winuser.h constant in step.
#define KEY(name) CVirtualKeyName{#name, name}
// Matched against Word tokens, which Tokenize has raised to upper case, so entries must be upper
// case. Letter and digit keys have no names here; a script gives them as text or as a number.
constexpr CVirtualKeyName VIRTUAL_KEYS[] = {
    KEY(VK_BACK), KEY(VK_TAB), KEY(VK_RETURN), KEY(VK_ESCAPE), KEY(VK_SPACE), KEY(VK_PRIOR), KEY(VK_NEXT),
    KEY(VK_END), KEY(VK_HOME), KEY(VK_LEFT), KEY(VK_UP), KEY(VK_RIGHT), KEY(VK_DOWN), KEY(VK_INSERT),
    KEY(VK_DELETE), KEY(VK_F1), KEY(VK_F2), KEY(VK_F3), KEY(VK_F4), KEY(VK_F5), KEY(VK_F6), KEY(VK_F7), KEY(VK_F8),
    KEY(VK_F9), KEY(VK_F10), KEY(VK_F11), KEY(VK_F12),
};
#undef KEY

} // namespace

// The lead byte tells how many continuation bytes follow, and each of those adds six bits: E2 82
// AC gives 2, then 0x82, then 0x20AC. On malformed input the result is false and out keeps
// whatever was converted before the fault.
bool Utf8ToUtf16(const std::string& text, std::u16string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        uint32_t code = 0;
        size_t extra = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // Rejects a sequence cut off by the end of the text: three bytes announced with two left
        // gives 0 + 2 >= 2. For a plain byte extra is 0, which switches the test off.
        if (i + extra >= text.size() + (extra ? 0 : 1) && extra)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += extra + 1;
        // Codes beyond 16 bits become a surrogate pair, ten bits in each half: 0x1F600 leaves
        // 0xF600, which gives D83D and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return true;
}

// Each way out pushes exactly one End token. Its text is empty when the script was read to its end
// and holds the fault otherwise, which is how Fail and Parse tell the two apart. Since defines are
// applied in the same pass, a name has its number only below its #define.
void CResourceScript::Tokenize(const std::string& text)
{
    m_tokens.clear();
    m_defines.clear();
    int line = 1;
    size_t i = 0;
    // The line is captured by reference, so a token is stamped with the line reached when it is
    // pushed; Fail prints that number.
    auto push = [&](CToken::EKind kind, std::string value = {}, long number = 0) {
        m_tokens.push_back(CToken{kind, std::move(value), number, line});
    };
    while (i < text.size()) {
        const char c = text[i];
        // Has to come before the isspace test, which accepts a newline too and would leave the
        // line count behind.
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == ';' || (c == '/' && i + 1 < text.size() && text[i + 1] == '/')) {
            // Stops in front of the newline so that the main loop still counts it.
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == ',') {
            push(CToken::Comma);
            ++i;
        } else if (c == '|') {
            push(CToken::Bar);
            ++i;
        } else if (c == '#') {
            // "#define NAME NUMBER": NAME stands for the number from here on.
            size_t end = text.find('\n', i);
            std::istringstream directive(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
            std::string keyword;
            std::string name;
            std::string value;
            std::string rest;
            directive >> keyword >> name >> value >> rest;
            size_t used = 0;
            long number = 0;
            try {
                // Base 0 lets the prefix decide: 0x10 is 16 and 010 is 8. stol throws for a
                // non-number as well as for overflow, and both end with used at 0, which cannot
                // equal the size of a non-empty value.
                number = std::stol(value, &used, 0);
            } catch (const std::exception&) {
                used = 0;
            }
            // The whole value must have been consumed, so 12ab fails with 2 of 4 characters used.
            // Anything after the number, even a comment, lands in rest and fails as well.
            if (keyword != "#define" || name.empty() || value.empty() || used != value.size() || !rest.empty()) {
                push(CToken::End, "expected #define NAME NUMBER");
                return;
            }
            // Stored in upper case because words are looked up that way. A second #define of a
            // name replaces the number for later words; tokens already pushed keep the old one.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
            m_defines[name] = number;
            i = end == std::string::npos ? text.size() : end;
        } else if (c == '{') {
            push(CToken::Open);
            ++i;
        } else if (c == '}') {
            push(CToken::Close);
            ++i;
        } else if (c == '"') {
            std::string value;
            ++i;
            for (;;) {
                // A text has to close on the line it starts on, so a forgotten quote is reported
                // near its place instead of swallowing the rest of the script.
                if (i >= text.size() || text[i] == '\n') {
                    push(CToken::End, "unterminated text");
                    return;
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {   // "" is a quote
                        value += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\\' && i + 1 < text.size()) {
                    const char escaped = text[i + 1];
                    value += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
                    i += 2;
                    continue;
                }
                value += text[i++];
            }
            push(CToken::Text, value);
        } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            size_t used = 0;
            long number = 0;
            try {
                // Only out_of_range needs catching: the branch is entered on a digit, or on a
                // minus directly before one, so stol finds a number to convert.
                number = std::stol(text.substr(i), &used, 0);
            } catch (const std::out_of_range&) {
                push(CToken::End, "number out of range");
                return;
            }
            push(CToken::Number, text.substr(i, used), number);
            i += used;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t end = i;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                ++end;
            std::string word = text.substr(i, end - i);
            // Raising each word makes keywords, options and key names independent of case, and
            // means that named resources are stored in upper case.
            std::string upper = word;
            std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
            // BEGIN and END are tested before the defines, so a #define cannot take them over. A
            // defined name turns into a Number token, so the parser needs no knowledge of defines.
            if (upper == "BEGIN")
                push(CToken::Open);
            else if (upper == "END")
                push(CToken::Close);
            else if (auto defined = m_defines.find(upper); defined != m_defines.end())
                push(CToken::Number, word, defined->second);
            else
                push(CToken::Word, upper);
            i = end;
        } else {
            push(CToken::End, std::string("unexpected character '") + c + "'");
            return;
        }
    }
    push(CToken::End);
}

// Keeps only the first message, so the innermost cause survives while outer callers fail in turn.
// The result is false in every case, which lets callers return it directly. The line printed is
// that of the next unread token.
bool CResourceScript::Fail(const std::string& what)
{
    // A fault the tokenizer stopped at explains itself better than what was expected there.
    const std::string& reason = Peek().m_kind == CToken::End && !Peek().m_strText.empty() ? Peek().m_strText : what;
    if (m_strError.empty())
        m_strError = m_strScriptPath + ":" + std::to_string(Peek().m_nLine) + ": " + reason;
    return false;
}

// On a mismatch the token stays unread, so the message points at it, and *token is not written.
// Callers pass no token when only its presence matters.
bool CResourceScript::Expect(CToken::EKind kind, const char* what, CToken* token)
{
    if (Peek().m_kind != kind)
        return Fail(std::string("expected ") + what);
    CToken taken = Take();
    if (token)
        *token = taken;
    return true;
}

bool CResourceScript::ReadFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    // Names are relative to the script's folder, not the working directory: img/a.bmp in
    // res/app.rc opens res/img/a.bmp. An absolute name replaces the folder, as the path operator
    // defines.
    const std::filesystem::path path = std::filesystem::path(m_strScriptPath).parent_path() / name;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Fail("cannot read " + path.string());
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// Collects entries only, each tagged with the language in force. The resources are built in Parse,
// because one block of sixteen can draw its strings from several tables.
bool CResourceScript::ParseStringTable()
{
    if (!Expect(CToken::Open, "BEGIN"))
        return false;
    // The comma after an id is optional. An id without a #define arrives as a Word, ends the loop
    // and is reported as a missing END.
    while (Peek().m_kind == CToken::Number) {
        const CToken id = Take();
        if (Peek().m_kind == CToken::Comma)
            Take();
        CToken text;
        if (!Expect(CToken::Text, "the string's text", &text))
            return false;
        // Id 0 is accepted here, unlike for resources: it lands in slot 0 of block 1.
        if (id.m_nNumber < 0 || id.m_nNumber > 0xFFFF)
            return Fail("string id out of range");
        std::u16string wide;
        if (!Utf8ToUtf16(text.m_strText, wide))
            return Fail("text is not UTF-8");
        m_strings.push_back({m_nLanguage, {static_cast<uint16_t>(id.m_nNumber), wide}});
    }
    return Expect(CToken::Close, "END");
}

// Appends one level of a menu to out and calls itself for each popup. The format has no item
// count, so the MF_END flag on the last item of a level is what tells a reader to go back up.
// Offsets are remembered instead of pointers because out reallocates as it grows.
bool CResourceScript::ParseMenuItems(std::vector<uint8_t>& out, int depth)
{
    // The menu itself is depth 0, so nine levels pass and a tenth is refused, which bounds the
    // recursion.
    if (depth > 8)
        return Fail("menus nest too deep");
    if (!Expect(CToken::Open, "BEGIN"))
        return false;
    std::vector<size_t> flagOffsets;
    while (Peek().m_kind == CToken::Word) {
        const CToken kind = Take();
        uint16_t flags = 0;
        std::u16string text;
        long id = 0;
        bool separator = false;
        // Only the bare word makes a separator; a quoted "SEPARATOR" is a Text token and becomes
        // an ordinary item label.
        if (kind.m_strText == "MENUITEM" && Peek().m_kind == CToken::Word && Peek().m_strText == "SEPARATOR") {
            Take();
            separator = true;
        } else if (kind.m_strText == "MENUITEM" || kind.m_strText == "POPUP") {
            CToken label;
            if (!Expect(CToken::Text, "the item's text", &label))
                return false;
            if (!Utf8ToUtf16(label.m_strText, text))
                return Fail("text is not UTF-8");
            if (kind.m_strText == "MENUITEM") {
                if (!Expect(CToken::Comma, "','"))
                    return false;
                CToken number;
                if (!Expect(CToken::Number, "the item's id", &number))
                    return false;
                id = number.m_nNumber;
            }
            // Options combine by OR: GRAYED (1) and CHECKED (8) give 9.
            while (Peek().m_kind == CToken::Comma) {
                Take();
                CToken option;
                if (!Expect(CToken::Word, "an item option", &option))
                    return false;
                static const std::map<std::string, uint16_t> options = {
                    {"GRAYED", MF_GRAYED}, {"INACTIVE", MF_DISABLED}, {"CHECKED", MF_CHECKED},
                    {"MENUBARBREAK", MF_MENUBARBREAK}, {"MENUBREAK", MF_MENUBREAK}, {"HELP", MF_HELP}};
                auto found = options.find(option.m_strText);
                if (found == options.end())
                    return Fail("unknown item option " + option.m_strText);
                flags |= found->second;
            }
        } else {
            return Fail("expected MENUITEM or POPUP");
        }
        // The flags word is about to start here. PutWord writes the low byte first, so this offset
        // names the very byte in which MF_END (0x80) is set afterwards.
        flagOffsets.push_back(out.size());
        if (kind.m_strText == "POPUP") {
            // A popup has no id word; MF_POPUP tells the reader so, and that the child items start
            // right after the text.
            PutWord(out, flags | MF_POPUP);
            PutText(out, text);
            if (!ParseMenuItems(out, depth + 1))
                return false;
        } else {
            // A separator comes out as six zero bytes: no flags, id 0 and an empty text.
            PutWord(out, separator ? 0 : flags);
            PutWord(out, static_cast<uint16_t>(id));
            PutText(out, text);
        }
    }
    // Applies to each popup as well as to the menu, and must precede the back() below, which needs
    // an element.
    if (flagOffsets.empty())
        return Fail("a menu needs at least one item");
    out[flagOffsets.back()] |= MF_END;   // on the last item of this level
    return Expect(CToken::Close, "END");
}

bool CResourceScript::ParseMenu(CResource& resource)
{
    resource.m_nTypeId = rsrc::TYPE_MENU;
    PutWord(resource.m_data, 0);   // version
    PutWord(resource.m_data, 0);   // header size
    return ParseMenuItems(resource.m_data, 0);
}

// An entry is four words: flags, key, command id and a zero that pads it to eight bytes. The
// script names its options last while the flags are stored first, so an entry is written only
// after it has been read completely.
bool CResourceScript::ParseAccelerators(CResource& resource)
{
    resource.m_nTypeId = rsrc::TYPE_ACCELERATOR;
    if (!Expect(CToken::Open, "BEGIN"))
        return false;
    std::vector<size_t> flagOffsets;
    while (Peek().m_kind != CToken::Close) {
        uint16_t key = 0;
        bool fromText = false;
        const CToken first = Take();
        if (first.m_kind == CToken::Text && first.m_strText.size() == 2 && first.m_strText[0] == '^') {
            // Control characters count from A as 1, so "^C" and "^c" both give 3.
            key = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(first.m_strText[1])) - 'A' + 1);
        } else if (first.m_kind == CToken::Text && first.m_strText.size() == 1) {
            // The length was measured in bytes, so only a single-byte character gets here. Its
            // case is settled after the options are known: "c" is 0x63 and becomes 0x43 only with
            // VIRTKEY.
            key = static_cast<unsigned char>(first.m_strText[0]);
            fromText = true;
        } else if (first.m_kind == CToken::Number) {
            key = static_cast<uint16_t>(first.m_nNumber);
        } else if (first.m_kind == CToken::Word) {
            // Naming a VK_ key does not set FVIRTKEY; the script has to add the VIRTKEY option
            // itself.
            auto found = std::find_if(std::begin(VIRTUAL_KEYS), std::end(VIRTUAL_KEYS),
                                      [&](const CVirtualKeyName& name) { return first.m_strText == name.m_pszName; });
            if (found == std::end(VIRTUAL_KEYS))
                return Fail("unknown key " + first.m_strText);
            key = found->m_nKey;
        } else {
            return Fail("expected an accelerator key");
        }
        CToken command;
        if (!Expect(CToken::Comma, "','") || !Expect(CToken::Number, "the command id", &command))
            return false;
        uint16_t flags = 0;
        while (Peek().m_kind == CToken::Comma) {
            Take();
            CToken option;
            if (!Expect(CToken::Word, "an accelerator option", &option))
                return false;
            // ASCII is accepted but adds no bit, since a character key is marked by FVIRTKEY being
            // absent.
            static const std::map<std::string, uint16_t> options = {
                {"VIRTKEY", FVIRTKEY}, {"ASCII", 0}, {"NOINVERT", FNOINVERT}, {"SHIFT", FSHIFT}, {"CONTROL", FCONTROL},
                {"ALT", FALT}};
            auto found = options.find(option.m_strText);
            if (found == options.end())
                return Fail("unknown accelerator option " + option.m_strText);
            flags |= found->second;
        }
        // A letter given as text names its key when VIRTKEY: upper case.
        if (fromText && (flags & FVIRTKEY))
            key = static_cast<uint16_t>(std::toupper(key));
        flagOffsets.push_back(resource.m_data.size());
        PutWord(resource.m_data, flags);
        PutWord(resource.m_data, key);
        PutWord(resource.m_data, static_cast<uint16_t>(command.m_nNumber));
        PutWord(resource.m_data, 0);
        // The loop stops only at Close, so running out of tokens is caught here, before End could
        // be taken for a key.
        if (Peek().m_kind == CToken::End)
            return Fail("expected END");
    }
    Take();
    if (flagOffsets.empty())
        return Fail("an accelerator table needs at least one entry");
    resource.m_data[flagOffsets.back()] |= 0x80;   // the table's last entry (the platform gives it no name)
    return true;
}

// For a bitmap, resource receives the image itself. For an icon or cursor the work yields two
// resources: the image, pushed here under a number of its own, and a one-entry group placed in
// resource, which Parse then stores under the script's name for it.
bool CResourceScript::ParseImageFile(CResource& resource, uint16_t type)
{
    CToken file;
    if (!Expect(CToken::Text, "a file name", &file))
        return false;
    std::vector<uint8_t> bytes;
    if (!ReadFile(file.m_strText, bytes))
        return false;
    // 54 bytes are the 14-byte file header plus the 40-byte info header, so the fixed offsets read
    // below all exist once this has passed.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return Fail(file.m_strText + " is not a BMP file");
    if (type == rsrc::TYPE_BITMAP) {
        resource.m_nTypeId = rsrc::TYPE_BITMAP;
        resource.m_data.assign(bytes.begin() + 14, bytes.end());   // a packed DIB, as the platform keeps it
        return true;
    }
    // Icons and cursors: a 32-bit image with its AND mask, from a 24- or
    // 32-bit BMP whose pure magenta pixels are transparent.
    const uint32_t pixelOffset = ReadLe(bytes, 10, 4);
    const int32_t width = static_cast<int32_t>(ReadLe(bytes, 18, 4));
    // Read as signed because a negative height marks a BMP whose rows run from the top down; the
    // sign is used again when rows are copied.
    const int32_t rawHeight = static_cast<int32_t>(ReadLe(bytes, 22, 4));
    const uint16_t bits = static_cast<uint16_t>(ReadLe(bytes, 28, 2));
    const int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    // BMP rows are padded to four bytes: 17 pixels of 24 bits are 408 bits, so (408 + 31) / 32 * 4
    // gives 52 bytes.
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    // The order of the tests matters: pixelOffset is compared with the size before it is
    // subtracted from it, because the unsigned difference would otherwise wrap around and let a
    // short file pass.
    if ((bits != 24 && bits != 32) || width <= 0 || width > 256 || height <= 0 || height > 256
        || pixelOffset > bytes.size() || stride * height > bytes.size() - pixelOffset)
        return Fail(file.m_strText + ": icons need a 24- or 32-bit BMP up to 256 x 256");
    uint16_t hotspotX = 0;
    uint16_t hotspotY = 0;
    // The hot spot follows the file name without a comma between them, as in CURSOR "hand.bmp" 5,
    // 0.
    if (type == rsrc::TYPE_CURSOR) {
        CToken x;
        CToken y;
        if (!Expect(CToken::Number, "the hot spot's x", &x) || !Expect(CToken::Comma, "','")
            || !Expect(CToken::Number, "the hot spot's y", &y))
            return false;
        hotspotX = static_cast<uint16_t>(x.m_nNumber);
        hotspotY = static_cast<uint16_t>(y.m_nNumber);
    }
    std::vector<uint8_t> image;
    // A cursor image starts with its hot spot, ahead of the bitmap header; an icon image starts
    // with the header directly.
    if (type == rsrc::TYPE_CURSOR) {
        PutWord(image, hotspotX);
        PutWord(image, hotspotY);
    }
    // These fields form a 40-byte BITMAPINFOHEADER. Its height covers the colour rows and the mask
    // rows together, so a 32-pixel image states 64.
    PutDword(image, 40);
    PutDword(image, static_cast<uint32_t>(width));
    PutDword(image, static_cast<uint32_t>(height * 2));
    PutWord(image, 1);
    PutWord(image, 32);
    for (int i = 0; i < 6; ++i)
        PutDword(image, 0);
    // The mask has one bit per pixel and rows padded to four bytes: 48 pixels need (48 + 31) / 32
    // * 4 = 8 bytes. It starts as zeros, meaning opaque.
    const size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
    std::vector<uint8_t> mask(maskStride * height, 0);
    // In a top-down file of height 32, row 0 of the resource is taken from file row 31.
    for (int32_t row = 0; row < height; ++row) {
        // Rows bottom-up in the resource, whatever the file's order.
        const int32_t fileRow = rawHeight > 0 ? row : height - 1 - row;
        const uint8_t* line = bytes.data() + pixelOffset + stride * fileRow;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = line + x * (bits / 8);
            // BMP pixels are stored blue, green, red. Only the exact value 255, 0, 255 counts, so
            // a near-magenta pixel from a smoothed edge stays visible.
            const bool transparent = p[0] == 255 && p[1] == 0 && p[2] == 255;
            // A transparent pixel becomes black so that it adds no colour where the mask keeps the
            // background. The top byte is 0 in either case, so the fourth byte of a 32-bit file is
            // not carried over.
            PutDword(image, transparent ? 0 : (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0]);
            // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x20 in byte 1.
            if (transparent)
                mask[maskStride * row + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    // The mask follows the colour rows directly. A 32 x 32 icon comes to 40 + 4096 + 128 = 4264
    // bytes.
    image.insert(image.end(), mask.begin(), mask.end());

    CResource single;
    single.m_nTypeId = type;
    // Icons and cursors draw from the same counter, so each image gets a new number, which the
    // group entry repeats below.
    single.m_nNameId = m_nNextImageId++;
    single.m_nLanguage = m_nLanguage;
    // Copied, not moved, because the size of image is still needed for the group entry.
    single.m_data = image;
    resource.m_nTypeId = type == rsrc::TYPE_ICON ? rsrc::TYPE_GROUP_ICON : rsrc::TYPE_GROUP_CURSOR;
    // The group header: a reserved word, the kind (1 icon, 2 cursor) and the number of images, one
    // here.
    PutWord(resource.m_data, 0);
    PutWord(resource.m_data, type == rsrc::TYPE_ICON ? 1 : 2);
    PutWord(resource.m_data, 1);
    if (type == rsrc::TYPE_ICON) {
        // Sizes have one byte each in an icon entry, so 256 is written as 0, which readers take to
        // mean 256.
        resource.m_data.push_back(static_cast<uint8_t>(width == 256 ? 0 : width));
        resource.m_data.push_back(static_cast<uint8_t>(height == 256 ? 0 : height));
        resource.m_data.push_back(0);
        resource.m_data.push_back(0);
    } else {
        // A cursor entry has whole words for its sizes, so 256 needs no special case, and its
        // height is the doubled one from the image header.
        PutWord(resource.m_data, static_cast<uint32_t>(width));
        PutWord(resource.m_data, static_cast<uint32_t>(height * 2));
    }
    PutWord(resource.m_data, 1);
    PutWord(resource.m_data, 32);
    // The byte count and the id are what tie the group to its image; for a cursor the count
    // includes the four hot spot bytes.
    PutDword(resource.m_data, static_cast<uint32_t>(image.size()));
    PutWord(resource.m_data, single.m_nNameId);
    m_resources.push_back(std::move(single));
    return true;
}

// Each round of the loop handles one statement: LANGUAGE, STRINGTABLE, or a name followed by a
// type and its body. The first failure ends it. error is written only when the result is false.
bool CResourceScript::Parse(const std::string& text, const std::string& scriptPath, std::string& error)
{
    m_strScriptPath = scriptPath;
    m_strError.clear();
    m_resources.clear();
    m_strings.clear();
    m_nNext = 0;
    Tokenize(text);
    bool ok = true;
    while (ok && Peek().m_kind != CToken::End) {
        const CToken first = Take();
        // LANGUAGE and STRINGTABLE are recognized before names, so no resource can be called
        // either. A language stays in force until the next LANGUAGE statement.
        if (first.m_kind == CToken::Word && first.m_strText == "LANGUAGE") {
            CToken language;
            ok = Expect(CToken::Number, "a language id", &language);
            m_nLanguage = static_cast<uint16_t>(language.m_nNumber);
            // A second number (the sub-language, as some scripts write it) is folded in.
            if (ok && Peek().m_kind == CToken::Comma) {
                Take();
                CToken sub;
                ok = Expect(CToken::Number, "a sub-language id", &sub);
                // The sub-language occupies the bits from 10 up: LANGUAGE 9, 1 gives 0x0409.
                m_nLanguage = static_cast<uint16_t>((sub.m_nNumber << 10) | language.m_nNumber);
            }
            continue;
        }
        if (first.m_kind == CToken::Word && first.m_strText == "STRINGTABLE") {
            ok = ParseStringTable();
            continue;
        }
        if (first.m_kind != CToken::Number && first.m_kind != CToken::Word) {
            ok = Fail("expected a resource name");
            break;
        }
        CResource resource;
        resource.m_nLanguage = m_nLanguage;
        if (first.m_kind == CToken::Number) {
            // A numeric name goes to m_nNameId and leaves m_strName empty; a word does the
            // opposite.
            if (first.m_nNumber <= 0 || first.m_nNumber > 0xFFFF) {
                ok = Fail("resource ids run from 1 to 65535");
                break;
            }
            resource.m_nNameId = static_cast<uint16_t>(first.m_nNumber);
        } else {
            resource.m_strName = first.m_strText;
        }
        CToken type;
        if (!Expect(CToken::Word, "a resource type", &type)) {
            ok = false;
            break;
        }
        if (type.m_strText == "MENU")
            ok = ParseMenu(resource);
        else if (type.m_strText == "DIALOG" || type.m_strText == "DIALOGEX")
            ok = ParseDialog(resource, type.m_strText == "DIALOGEX");
        else if (type.m_strText == "ACCELERATORS")
            ok = ParseAccelerators(resource);
        else if (type.m_strText == "BITMAP")
            ok = ParseImageFile(resource, rsrc::TYPE_BITMAP);
        else if (type.m_strText == "ICON")
            ok = ParseImageFile(resource, rsrc::TYPE_ICON);
        else if (type.m_strText == "CURSOR")
            ok = ParseImageFile(resource, rsrc::TYPE_CURSOR);
        else
            ok = Fail("unknown resource type " + type.m_strText);
        // A resource whose body failed is dropped, so the parse methods may leave half-written
        // data behind when they return false.
        if (ok)
            m_resources.push_back(std::move(resource));
    }
    if (ok && !Peek().m_strText.empty())
        ok = Fail("");   // the tokenizer stopped at a fault after the last resource
    if (!ok || !m_strError.empty()) {
        error = m_strError.empty() ? scriptPath + ": bad script" : m_strError;
        return false;
    }
    // Strings go into blocks of sixteen, one block per language.
    std::map<std::pair<uint16_t, uint16_t>, std::vector<std::u16string>> blocks;
    // Id 20 goes to block 20 / 16 + 1 = 2, slot 4. When an id occurs twice in one language, the
    // later text wins. The map's ordering makes the output run by language and then by block,
    // whatever the order in the script.
    for (const auto& [language, entry] : m_strings) {
        auto& block = blocks[{language, static_cast<uint16_t>(entry.first / 16 + 1)}];
        // Fills the slots no string claims with empty texts; for a block already seen it changes
        // nothing.
        block.resize(16);
        block[entry.first % 16] = entry.second;
    }
    for (const auto& [key, block] : blocks) {
        CResource resource;
        resource.m_nTypeId = rsrc::TYPE_STRING;
        resource.m_nNameId = key.second;
        resource.m_nLanguage = key.first;
        // Strings carry a length in front and no terminator, so all sixteen slots must be written
        // for a reader to count its way to one. A block holding only "Hi" takes 16 length words
        // and 2 characters, 36 bytes.
        for (const std::u16string& entry : block) {
            PutWord(resource.m_data, static_cast<uint32_t>(entry.size()));
            for (char16_t unit : entry)
                PutWord(resource.m_data, unit);
        }
        m_resources.push_back(std::move(resource));
    }
    return true;
}

} // namespace vantor_rc
