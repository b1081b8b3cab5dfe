// A resource script, the subset of the platform's resource-script language
// the project uses:
//
//   LANGUAGE 0x409                          (for what follows; default 0x409)
//   STRINGTABLE BEGIN 104 "Mixer" ... END
//   121 MENU BEGIN POPUP "Tray" BEGIN MENUITEM "Colors", 35001, CHECKED
//                                     MENUITEM SEPARATOR END END
//   200 ACCELERATORS BEGIN "A", 100, VIRTKEY, CONTROL  VK_F5, 101, VIRTKEY END
//   130 BITMAP "logo.bmp"
//   120 ICON "tray.bmp"                     (a 24/32-bit BMP; pure magenta is transparent)
//   5 CURSOR "hand.bmp" 3, 4                (the hot spot)
//   #define IDC_LEVEL 1001                  (a name for a number, from here on)
//   300 DIALOG 10, 10, 180, 90              (DIALOGEX: x, y, cx, cy [, help id])
//   STYLE DS_MODALFRAME | WS_POPUP   EXSTYLE WS_EX_TOOLWINDOW
//   CAPTION "Settings"   FONT 8, "Sans"     (DIALOGEX: FONT 8, "Sans", weight, italic, charset)
//   BEGIN LTEXT "Level", IDC_STATIC, 5, 5, 40, 8
//         CONTROL "Mute", 1002, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 20, 60, 10
//         EDITTEXT 1003, 50, 5, 60, 12, ES_AUTOHSCROLL | NOT WS_BORDER   DEFPUSHBUTTON "OK", IDOK, ... END
//
// Names may be numbers or identifiers; text is UTF-8; ';' and "//" start
// comments; BEGIN/END and { } are the same.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantor_rc {

class CDialogTemplate;

struct CResource {
    uint16_t m_nTypeId = 0;
    uint16_t m_nNameId = 0;
    std::string m_strName;          // when named
    uint16_t m_nLanguage = 0x409;
    std::vector<uint8_t> m_data;
};

class CResourceScript {
public:
    // Parses the script; false with `error` ("file:line: what") on bad input.
    bool Parse(const std::string& text, const std::string& scriptPath, std::string& error);
    const std::vector<CResource>& Resources() const { return m_resources; }

private:
    struct CToken {
        enum EKind { End, Word, Number, Text, Comma, Open, Close, Bar } m_kind = End;
        std::string m_strText;
        long m_nNumber = 0;
        int m_nLine = 1;
    };

    void Tokenize(const std::string& text);
    const CToken& Peek() const { return m_tokens[m_nNext]; }
    CToken Take() { return m_tokens[m_nNext < m_tokens.size() - 1 ? m_nNext++ : m_nNext]; }
    bool Fail(const std::string& what);
    bool Expect(CToken::EKind kind, const char* what, CToken* token = nullptr);
    bool ParseStringTable();
    bool ParseMenu(CResource& resource);
    bool ParseMenuItems(std::vector<uint8_t>& out, int depth);
    bool ParseAccelerators(CResource& resource);
    bool ParseImageFile(CResource& resource, uint16_t type);
    bool ParseDialog(CResource& resource, bool extended);
    bool ParseDialogControl(CDialogTemplate& dialog);
    bool ParseValue(const char* what, long& value);
    bool ParseStyle(uint32_t& style);
    bool ParseRect(int16_t (&rect)[4]);
    bool TakeComma();
    bool ReadFile(const std::string& name, std::vector<uint8_t>& bytes);

    std::vector<CToken> m_tokens;
    std::map<std::string, long> m_defines;
    size_t m_nNext = 0;
    std::string m_strScriptPath;
    std::string m_strError;
    uint16_t m_nLanguage = 0x409;
    uint16_t m_nNextImageId = 1;
    std::vector<CResource> m_resources;
    std::vector<std::pair<uint16_t, std::pair<uint16_t, std::u16string>>> m_strings;   // (language, (id, text))

    friend class CResourceScriptTest;
};

// UTF-8 to UTF-16 (false on invalid UTF-8).
bool Utf8ToUtf16(const std::string& text, std::u16string& out);

} // namespace vantor_rc
