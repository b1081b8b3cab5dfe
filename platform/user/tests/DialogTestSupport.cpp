/*
 * Builds dialog templates in memory, registers control classes that log what they receive, and
 * supplies a dialog procedure whose answers come from a per-message table. A CTemplateWriter
 * gathers style, font and items through chained calls and lays out bytes only in Build, which
 * MakeDialog and RunModal call before handing the block to the dialog manager. Messages to the
 * dialog go through TestDialogProc into their own log, while messages to the controls go to the
 * CRecorder. The handler table and the dialog log are shared by the whole process, so SetUp and
 * TearDown clear both.
 */
#include "DialogTestSupport.h"

#include <cstring>

namespace user_test {

namespace {

class CBytes {
public:
    // Low byte first, so 0x1234 is stored as 34 12. Dword relies on this and writes its low half
    // first.
    void Word(WORD value) { m_bytes.push_back(static_cast<BYTE>(value)); m_bytes.push_back(static_cast<BYTE>(value >> 8)); }
    void Dword(DWORD value) { Word(static_cast<WORD>(value)); Word(static_cast<WORD>(value >> 16)); }
    void Text(const std::string& text)
    {
        // The unsigned type keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes the
        // unit 0x00E9, not 0xFFE9.
        for (unsigned char c : text)
            Word(c);
        Word(0);
    }
    // A class or title: "#N" is written as an ordinal.
    void Name(const std::string& name)
    {
        // "#128" comes out as FFFF 0080, while a lone "#" is ordinary text. Digits must follow the
        // "#", since std::stoi throws without them.
        if (name.size() > 1 && name[0] == '#') {
            Word(0xFFFF);
            Word(static_cast<WORD>(std::stoi(name.substr(1))));
            return;
        }
        Text(name);
    }
    // Pads to a multiple of four counted from the start of the buffer: 30 bytes grow to 32, and 32
    // stay as they are.
    void Align()
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    std::vector<BYTE> m_bytes;
};

std::map<UINT, DialogHandler>& Handlers()
{
    static std::map<UINT, DialogHandler> handlers;
    return handlers;
}

LRESULT CALLBACK TestButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CRecorder::Instance().m_messages.push_back(CRecorded{window, message, wParam, lParam});
    // Read afresh for every message, because BM_SETSTYLE can change the type during the button's
    // life.
    const LONG type = GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK;
    switch (message) {
    case WM_GETDLGCODE:
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_GROUPBOX)
            return DLGC_STATIC;
        return DLGC_BUTTON;
    case BM_SETSTYLE:
        // Swaps only the type bits, so flags such as WS_TABSTOP survive when the default button
        // moves.
        SetWindowLongA(window, GWL_STYLE, static_cast<LONG>((GetWindowLongA(window, GWL_STYLE) & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        return 0;
    case BM_SETCHECK:
        // The check state lives in the window's own user data, so each button has its own and
        // starts at zero, which is BST_UNCHECKED.
        SetWindowLongPtrA(window, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
        return 0;
    case BM_GETCHECK:
        return GetWindowLongPtrA(window, GWLP_USERDATA);
    case BM_CLICK:
        // The check is set before WM_COMMAND goes out, so a handler that asks with BM_GETCHECK
        // sees the new state. The other buttons of the group are not cleared here.
        if (type == BS_AUTORADIOBUTTON)
            SetWindowLongPtrA(window, GWLP_USERDATA, BST_CHECKED);
        SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                     reinterpret_cast<LPARAM>(window));
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK TestEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CRecorder::Instance().m_messages.push_back(CRecorded{window, message, wParam, lParam});
    if (message == WM_GETDLGCODE) {
        // ES_WANTRETURN edits take Enter, as the standard multi-line edit does.
        const bool wantsReturn = (GetWindowLongA(window, GWL_STYLE) & ES_WANTRETURN) && lParam
            && reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN;
        // DLGC_WANTALLKEYS is added only when the question is about Enter. A null lParam means a
        // general question and must not be read as a MSG.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (wantsReturn ? DLGC_WANTALLKEYS : 0);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK TestStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CRecorder::Instance().m_messages.push_back(CRecorded{window, message, wParam, lParam});
    if (message == WM_GETDLGCODE)
        return DLGC_STATIC;
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterControl(const char* name, WNDPROC proc)
{
    WNDCLASSA info{};
    info.lpfnWndProc = proc;
    info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    info.lpszClassName = name;
    RegisterClassA(&info);
}

} // namespace

CTemplateWriter::CTemplateWriter(DWORD style, short x, short y, short width, short height, const std::string& caption)
    : m_dwStyle(style), m_nX(x), m_nY(y), m_nWidth(width), m_nHeight(height), m_strCaption(caption)
{
}

CTemplateWriter& CTemplateWriter::Extended(bool extended)
{
    m_bExtended = extended;
    return *this;
}

CTemplateWriter& CTemplateWriter::Font(WORD pointSize, const std::string& face, WORD weight)
{
    // The style bit and the font fields belong together: Build writes the fields only when the bit
    // is set, and the dialog manager reads them only then.
    m_dwStyle |= DS_SETFONT;
    m_nPointSize = pointSize;
    m_strFace = face;
    m_nWeight = weight;
    return *this;
}

CTemplateWriter& CTemplateWriter::ClassName(const std::string& name)
{
    m_strClass = name;
    return *this;
}

CTemplateWriter& CTemplateWriter::Item(const CTemplateItem& item)
{
    m_items.push_back(item);
    return *this;
}

HGLOBAL CTemplateWriter::Build() const
{
    CBytes out;
    if (m_bExtended) {
        // The extended form opens with version 1 and 0xFFFF. A classic template has its style in
        // these four bytes, so this pair is what tells the two apart.
        out.Word(1);
        out.Word(0xFFFF);
        out.Dword(0);   // help id
        out.Dword(0);   // extended style
        out.Dword(m_dwStyle);
    } else {
        // The classic header puts the style before the extended style, the reverse of the extended
        // form.
        out.Dword(m_dwStyle);
        out.Dword(0);
    }
    out.Word(static_cast<WORD>(m_items.size()));
    // The cast keeps the bit pattern of negative coordinates: -1 is written as 0xFFFF.
    for (short value : {m_nX, m_nY, m_nWidth, m_nHeight})
        out.Word(static_cast<WORD>(value));
    out.Word(0);   // no menu
    if (m_strClass.empty())
        out.Word(0);
    else
        out.Name(m_strClass);
    out.Text(m_strCaption);
    if (m_dwStyle & DS_SETFONT) {
        out.Word(m_nPointSize);
        // Only the extended form has room for these fields; a weight given to Font is dropped from
        // a classic template.
        if (m_bExtended) {
            out.Word(m_nWeight);
            out.Word(0);   // italic, character set
        }
        out.Text(m_strFace);
    }
    for (const CTemplateItem& item : m_items) {
        // Each item header must start on a DWORD boundary, and the strings before it can end
        // halfway. Everything else is written in words, so the padding is zero or two bytes.
        out.Align();
        if (m_bExtended) {
            out.Dword(0);
            out.Dword(0);
            out.Dword(item.m_dwStyle);
        } else {
            out.Dword(item.m_dwStyle);
            out.Dword(0);
        }
        for (short value : {item.m_nX, item.m_nY, item.m_nWidth, item.m_nHeight})
            out.Word(static_cast<WORD>(value));
        // The id is four bytes wide in the extended form and two in the classic one; the wrong
        // width would shift everything after it.
        if (m_bExtended)
            out.Dword(item.m_nId);
        else
            out.Word(item.m_nId);
        out.Name(item.m_strClass);
        out.Name(item.m_strTitle);
        out.Word(0);   // no creation data
    }
    // GHND gives a movable block, so its address has to come from GlobalLock.
    HGLOBAL memory = GlobalAlloc(GHND, out.m_bytes.size());
    std::memcpy(GlobalLock(memory), out.m_bytes.data(), out.m_bytes.size());
    GlobalUnlock(memory);
    return memory;
}

void RegisterTestControls()
{
    // The initialiser of a function-local static runs once, so calling this from every SetUp
    // registers the classes a single time per process.
    static const bool registered = [] {
        RegisterControl("TButton", TestButtonProc);
        RegisterControl("TEdit", TestEditProc);
        RegisterControl("TStatic", TestStaticProc);
        return true;
    }();
    (void)registered;
}

std::vector<CRecorded>& DialogMessages()
{
    static std::vector<CRecorded> messages;
    return messages;
}

INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged before the lookup, so messages without a handler are recorded too. For those, FALSE
    // leaves the default handling to the dialog manager.
    DialogMessages().push_back(CRecorded{dialog, message, wParam, lParam});
    auto found = Handlers().find(message);
    if (found == Handlers().end())
        return FALSE;
    // A copy, so that a handler may replace itself with OnDialog or clear the table without
    // destroying the function that is still running.
    DialogHandler handler = found->second;
    return handler(dialog, wParam, lParam);
}

void OnDialog(UINT message, DialogHandler handler) { Handlers()[message] = std::move(handler); }

void ClearDialogHandlers()
{
    Handlers().clear();
    DialogMessages().clear();
}

void DialogTest::SetUp()
{
    WindowTest::SetUp();
    RegisterTestControls();
    ClearDialogHandlers();
}

void DialogTest::TearDown()
{
    // The handlers are cleared last, so messages sent during the base teardown still find them,
    // and what they log is dropped afterwards.
    WindowTest::TearDown();
    ClearDialogHandlers();
}

HWND DialogTest::MakeDialog(const CTemplateWriter& writer, HWND owner, LPARAM initParam)
{
    HGLOBAL memory = writer.Build();
    HWND dialog = CreateDialogIndirectParamA(nullptr, static_cast<LPCDLGTEMPLATEA>(GlobalLock(memory)), owner,
                                             TestDialogProc, initParam);
    // The template is read only while the dialog is being created, so the block can go as soon as
    // the call returns.
    GlobalUnlock(memory);
    GlobalFree(memory);
    return dialog;
}

INT_PTR DialogTest::RunModal(const CTemplateWriter& writer, HWND owner, std::vector<std::function<void()>> steps)
{
    HGLOBAL memory = writer.Build();
    // The steps must be queued first, because the next call does not return until the dialog ends.
    // A step or a handler has to end it, and the value given to EndDialog becomes the result.
    InSteps(std::move(steps));
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, static_cast<LPCDLGTEMPLATEA>(GlobalLock(memory)), owner,
                                                   TestDialogProc, 0);
    GlobalUnlock(memory);
    GlobalFree(memory);
    return result;
}

} // namespace user_test
