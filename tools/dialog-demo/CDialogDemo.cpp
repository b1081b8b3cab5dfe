/*
 * Runs two modal dialogs, one from a resource and one from a template assembled in memory, and
 * gathers what the user entered into m_result. Each dialog procedure receives the object through
 * WM_INITDIALOG, stores it in the dialog's user data and forwards later messages to the member
 * functions. The main dialog's fields are copied by Collect when it is accepted, while Preferences
 * writes its own fields when its OK passes the check. Preferences opened from the main dialog
 * therefore keeps its accepted values even if the main dialog is then cancelled.
 */
#include "CDialogDemo.h"

#include <cstring>

namespace {

// Returns at most 255 characters, the rest of the buffer being the terminating zero. Also used on
// the combo boxes, whose window text is the current choice.
std::string ItemText(HWND dialog, int id)
{
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    return text;
}

std::string SelectedListText(HWND list)
{
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives a negative value when nothing is selected, which becomes an empty string.
    if (index < 0)
        return {};
    char text[256] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// An extended template (DLGTEMPLATEEX) written field by field as the
// platform lays it out: the head, then each item on a 4-byte boundary.
class CExtendedTemplate {
public:
    CExtendedTemplate(DWORD style, short width, short height, const char* caption, WORD points, const char* face)
    {
        // Version 1 and the 0xFFFF mark tell the dialog manager that this is an extended template;
        // help id and extended style follow as zeros.
        Put16(1);
        Put16(0xFFFF);
        Put32(0);
        Put32(0);
        // The font fields at the end of the head are read only with DS_SETFONT, and they are
        // always written here, so the style is forced on.
        Put32(style | DS_SETFONT);
        // Remembers where the item count lies, at byte 16, so that Add can overwrite the zero put
        // there.
        m_nCountAt = m_bytes.size();
        Put16(0);
        for (short value : {short{0}, short{0}, width, height})
            Put16(static_cast<WORD>(value));
        Put16(0);
        Put16(0);
        PutText(caption);
        Put16(points);
        Put16(FW_NORMAL);
        // These 16 bits are two byte fields, italic and character set, both zero.
        Put16(0);
        PutText(face);
    }

    void Add(WORD classAtom, const char* title, DWORD style, DWORD id, RECT units)
    {
        // Each item must start on a 4-byte boundary, and the texts before it can end off one. For
        // Preferences the head takes 86 bytes, so two zero bytes move the first item to 88.
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
        Put32(0);
        Put32(0);
        Put32(style | WS_CHILD | WS_VISIBLE);
        // The rectangle holds edges, but the template wants position and size in dialog units:
        // {70, 75, 110, 88} is written as 70, 75, 40, 13.
        for (LONG value : {units.left, units.top, units.right - units.left, units.bottom - units.top})
            Put16(static_cast<WORD>(value));
        Put32(id);
        // 0xFFFF announces that the class is given as an atom rather than as a name.
        Put16(0xFFFF);
        Put16(classAtom);
        PutText(title);
        Put16(0);
        ++m_nItems;
        // The count is updated after each item, low byte first, so the template is consistent
        // whenever Words is called.
        m_bytes[m_nCountAt] = static_cast<BYTE>(m_nItems);
        m_bytes[m_nCountAt + 1] = static_cast<BYTE>(m_nItems >> 8);
    }

    std::vector<DWORD> Words() const
    {
        // Rounds up to whole words, leaving zeros in the unused tail: 86 bytes need 22 words.
        // Storing DWORDs also gives the 4-byte alignment that the template needs in memory.
        std::vector<DWORD> words((m_bytes.size() + 3) / 4);
        std::memcpy(words.data(), m_bytes.data(), m_bytes.size());
        return words;
    }

private:
    void Put16(WORD value)
    {
        m_bytes.push_back(static_cast<BYTE>(value));
        m_bytes.push_back(static_cast<BYTE>(value >> 8));
    }
    void Put32(DWORD value)
    {
        Put16(static_cast<WORD>(value));
        Put16(static_cast<WORD>(value >> 16));
    }
    // Latin-1 text widens to UTF-16 unit by unit.
    void PutText(const char* text)
    {
        // Reading unsigned bytes matters above 0x7F: as a signed char, 0xE7 would widen to 0xFFE7
        // instead of 0x00E7.
        for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at; ++at)
            Put16(*at);
        Put16(0);
    }

    std::vector<BYTE> m_bytes;
    size_t m_nCountAt = 0;
    WORD m_nItems = 0;
};

constexpr int BALANCE_RANGE = 20;
constexpr WORD BUTTON = 0x0080, EDIT = 0x0081, STATIC = 0x0082, COMBOBOX = 0x0085;

} // namespace

// --- The main dialog (from the resource) ---

INT_PTR CDialogDemo::Run(HWND owner)
{
    // Blocks until EndDialog and returns the code given to it. The object travels as the init
    // parameter, so it must outlive the call.
    return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(MAIN_DIALOG), owner, MainProc, reinterpret_cast<LPARAM>(this));
}

BOOL CDialogDemo::OnInitMain(HWND dialog)
{
    SetDlgItemTextA(dialog, ID_NAME, "Ada Lovelace");
    SetDlgItemTextA(dialog, ID_SERIAL, "VNT-1712-0042");
    SetDlgItemTextA(dialog, ID_NOTES, "Studio A, rack 2.\r\nPhono input on the rear panel.");
    SendDlgItemMessageA(dialog, ID_NAME, EM_LIMITTEXT, 40, 0);
    CheckDlgButton(dialog, ID_LOUDNESS, BST_CHECKED);
    CheckDlgButton(dialog, ID_DITHER, BST_INDETERMINATE);
    // Checks one button and clears the others with ids from ID_STEREO to ID_SURROUND, so those ids
    // must stay consecutive.
    CheckRadioButton(dialog, ID_STEREO, ID_SURROUND, ID_STEREO);
    for (const char* rate : {"32000 Hz", "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz"})
        SendDlgItemMessageA(dialog, ID_RATE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rate));
    SendDlgItemMessageA(dialog, ID_RATE, CB_SETCURSEL, 1, 0);
    for (const char* device : {"Vantor Wave", "Vantor S/PDIF", "Vantor Phono"})
        SendDlgItemMessageA(dialog, ID_DEVICE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(device));
    SendDlgItemMessageA(dialog, ID_DEVICE, CB_SETCURSEL, 2, 0);
    for (const char* name : {"Live set", "Mastering", "Late night (quiet)", "Podcast", "Turntable", "Rehearsal",
                             "Film mix 5.1", "Default"})
        SendDlgItemMessageA(dialog, ID_CONFIGS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendDlgItemMessageA(dialog, ID_CONFIGS, LB_SETCURSEL, 0, 0);
    SCROLLINFO balance{};
    balance.cbSize = sizeof(balance);
    balance.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    balance.nMin = -BALANCE_RANGE;
    // The highest position a scroll bar can reach is nMax - nPage + 1, here 24 - 5 + 1 = 20.
    // Changing the page size means changing this offset too.
    balance.nMax = BALANCE_RANGE + 4;   // a page of 5 leaves the thumb the whole range
    balance.nPage = 5;
    balance.nPos = 0;
    SetScrollInfo(GetDlgItem(dialog, ID_BALANCE), SB_CTL, &balance, TRUE);
    SendDlgItemMessageA(dialog, ID_ICON, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_INFORMATION)), 0);
    return TRUE;   // the first tab stop, the name, takes the focus
}

// Turns a scroll request into a new position, since the control does not move its thumb by itself.
// Line and page steps start from the current position and are clamped: a page right from 18 gives
// 23 and ends at 20. Other codes, such as the end of scrolling, change nothing.
void CDialogDemo::OnBalance(HWND dialog, int code, int position)
{
    HWND bar = GetDlgItem(dialog, ID_BALANCE);
    int value = GetScrollPos(bar, SB_CTL);
    switch (code) {
    case SB_LINELEFT: --value; break;
    case SB_LINERIGHT: ++value; break;
    case SB_PAGELEFT: value -= 5; break;
    case SB_PAGERIGHT: value += 5; break;
    case SB_LEFT: value = -BALANCE_RANGE; break;
    case SB_RIGHT: value = BALANCE_RANGE; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: value = position; break;
    default: return;
    }
    value = value < -BALANCE_RANGE ? -BALANCE_RANGE : (value > BALANCE_RANGE ? BALANCE_RANGE : value);
    SetScrollPos(bar, SB_CTL, value, TRUE);
    // The last argument asks for signed output, so that -3 shows as "-3" although it is passed as
    // a UINT.
    SetDlgItemInt(dialog, ID_BALANCE_TEXT, static_cast<UINT>(value), TRUE);
}

// Must run while the dialog still exists, so it is called before EndDialog. The Preferences fields
// are left as they are.
void CDialogDemo::Collect(HWND dialog)
{
    m_result.m_strName = ItemText(dialog, ID_NAME);
    m_result.m_strRate = ItemText(dialog, ID_RATE);
    m_result.m_strDevice = ItemText(dialog, ID_DEVICE);
    m_result.m_strConfiguration = SelectedListText(GetDlgItem(dialog, ID_CONFIGS));
    m_result.m_nLoudness = IsDlgButtonChecked(dialog, ID_LOUDNESS);
    m_result.m_nDither = IsDlgButtonChecked(dialog, ID_DITHER);
    m_result.m_nBalance = GetScrollPos(GetDlgItem(dialog, ID_BALANCE), SB_CTL);
    // Surround counts as 6 for 5.1; 2 covers stereo and also the case where no button is checked.
    m_result.m_nSpeakers = IsDlgButtonChecked(dialog, ID_QUAD) ? 4 : IsDlgButtonChecked(dialog, ID_SURROUND) ? 6 : 2;
}

BOOL CDialogDemo::OnMainCommand(HWND dialog, int id, int code)
{
    switch (id) {
    case IDOK:
        Collect(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case ID_MORE:
        RunPreferences(dialog);
        return TRUE;
    case ID_CONFIGS:
        // The list box sends this for the user's own selections, not for LB_SETCURSEL, so the
        // initial selection leaves the status text alone.
        if (code == LBN_SELCHANGE) {
            const std::string status = "Selected: " + SelectedListText(GetDlgItem(dialog, ID_CONFIGS));
            SetDlgItemTextA(dialog, ID_STATUS, status.c_str());
        } else if (code == LBN_DBLCLK) {
            Collect(dialog);
            EndDialog(dialog, IDOK);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK CDialogDemo::MainProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return reinterpret_cast<CDialogDemo*>(lParam)->OnInitMain(dialog);
    }
    auto* demo = reinterpret_cast<CDialogDemo*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no object yet; FALSE leaves them to the
    // dialog manager.
    if (!demo)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        return demo->OnMainCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) != GetDlgItem(dialog, ID_BALANCE))
            return FALSE;
        // The position is 16 bits wide and can be negative: -5 arrives as 0xFFFB and needs the
        // cast to short to become -5 again.
        demo->OnBalance(dialog, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return TRUE;
    default:
        return FALSE;
    }
}

// --- Preferences (from a template in memory) ---

std::vector<DWORD> CDialogDemo::PreferencesTemplate()
{
    // Items are created in this order, which also sets the tab order. A label must come directly
    // before its control, because its mnemonic moves the focus to the next one that can take it:
    // Alt+E on "Meters &every:" lands in the edit field.
    CExtendedTemplate out(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 186, 116, "Preferences", 8,
                          "MS Shell Dlg");
    out.Add(BUTTON, "Start-up", BS_GROUPBOX, 0xFFFF, RECT{7, 7, 179, 49});
    out.Add(BUTTON, "Start &hidden in the notification area", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, ID_HIDDEN,
            RECT{15, 19, 171, 29});
    out.Add(BUTTON, "&Restore the last configuration", BS_AUTOCHECKBOX | WS_TABSTOP, ID_RESTORE, RECT{15, 33, 171, 43});
    out.Add(STATIC, "&Language:", SS_LEFT | WS_GROUP, 0xFFFF, RECT{7, 59, 67, 67});
    // The height of a drop-down combo includes its open list, so the rectangle reaches over the
    // rows below.
    out.Add(COMBOBOX, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, ID_LANGUAGE, RECT{70, 57, 179, 117});
    out.Add(STATIC, "Meters &every:", SS_LEFT, 0xFFFF, RECT{7, 77, 67, 85});
    out.Add(EDIT, "80", ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, ID_REFRESH, RECT{70, 75, 110, 88});
    out.Add(STATIC, "ms", SS_LEFT, 0xFFFF, RECT{114, 77, 140, 85});
    out.Add(BUTTON, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, RECT{70, 95, 125, 109});
    out.Add(BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, RECT{129, 95, 179, 109});
    return out.Words();
}

INT_PTR CDialogDemo::RunPreferences(HWND owner)
{
    // In zero-filled global memory, as a program hands over a built template.
    const std::vector<DWORD> words = PreferencesTemplate();
    HGLOBAL memory = GlobalAlloc(GHND, words.size() * sizeof(DWORD));
    void* bytes = GlobalLock(memory);
    std::memcpy(bytes, words.data(), words.size() * sizeof(DWORD));
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, static_cast<LPCDLGTEMPLATEA>(bytes), owner, PreferencesProc,
                                                   reinterpret_cast<LPARAM>(this));
    // The dialog is modal, so the block stays locked until it has closed and is released only
    // then.
    GlobalUnlock(memory);
    GlobalFree(memory);
    return result;
}

BOOL CDialogDemo::OnInitPreferences(HWND dialog)
{
    // The literal is split because a hex escape takes in every hex digit after it; unsplit, the
    // "a" of "ais" would become part of the number.
    for (const char* language : {"English", "Deutsch", "Polski", "Fran\xE7" "ais"})
        SendDlgItemMessageA(dialog, ID_LANGUAGE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(language));
    SendDlgItemMessageA(dialog, ID_LANGUAGE, CB_SETCURSEL, 0, 0);
    CheckDlgButton(dialog, ID_HIDDEN, m_result.m_bStartHidden ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, ID_RESTORE, BST_CHECKED);
    return TRUE;
}

BOOL CDialogDemo::OnPreferencesCommand(HWND dialog, int id)
{
    if (id == IDOK) {
        BOOL translated = FALSE;
        const UINT refresh = GetDlgItemInt(dialog, ID_REFRESH, &translated, FALSE);
        // An empty field fails to translate, and a value such as 5 is too small. Both keep the
        // dialog open with m_result unchanged.
        if (!translated || refresh < 10) {
            MessageBoxA(dialog, "The meters refresh every 10 ms or more slowly.", "Preferences", MB_OK | MB_ICONEXCLAMATION);
            // WM_NEXTDLGCTL moves the focus and selects the field's text, so the next typing
            // replaces the refused value; it also keeps the default button in step, which SetFocus
            // alone does not.
            SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, ID_REFRESH)), TRUE);
            return TRUE;
        }
        m_result.m_nRefresh = refresh;
        m_result.m_bStartHidden = IsDlgButtonChecked(dialog, ID_HIDDEN) == BST_CHECKED;
        m_result.m_strLanguage = ItemText(dialog, ID_LANGUAGE);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK CDialogDemo::PreferencesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return reinterpret_cast<CDialogDemo*>(lParam)->OnInitPreferences(dialog);
    }
    auto* demo = reinterpret_cast<CDialogDemo*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (demo && message == WM_COMMAND)
        return demo->OnPreferencesCommand(dialog, LOWORD(wParam));
    return FALSE;
}
