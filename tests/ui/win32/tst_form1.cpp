// The Win32 main window as a user meets it, under Wine on a display of its
// own: layout, frame and font, focus and keys through the real message loop,
// the fields and their spinners, the swatch with the colour chooser, runs from
// the button and the error box.
#include <windows.h>

#include <commctrl.h>
#include <imm.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "formlayout.h"
#include "handles.h"
#include "maze/grid.h"
#include "maze/metafile.h"
#include "maze/platform.h"
#include "maze/run.h"
#include "metafile_files.h"
#include "tapplication.h"
#include "temp_dir.h"
#include "tform1.h"
#include "win32test.h"
#include "wintext.h"
#include "wmf_reader.h"

namespace {

using test::ReadBytes;
using wintest::Press;
using wintest::PumpUntil;
using wintest::Settle;
using wintest::Type;

namespace fs = std::filesystem;

// Runs write beside the executable: this test's own folder.
fs::path ExeFolder() { return fs::path(Widen(maze::FolderOf(maze::ExecutablePath()))); }

// Fourteen digits, an underscore, two or more digits and the suffix, with nothing before or after:
// 20240131120000_01.wmf matches and 20240131120000_1.wmf does not. The open upper count lets a
// number past 99 match too.
const std::wregex StampedName(LR"(^[0-9]{14}_[0-9]{2,}\.wmf$)");

// Matches on the name alone, so a folder with such a name is listed like a file. The list is
// sorted because a directory iterator promises no order and callers index into the result. An
// unreadable folder throws.
std::vector<fs::path> StampedEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        if (std::regex_match(entry.path().filename().wstring(), StampedName)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The list is complete before the first removal, so no iterator walks a folder that is changing.
// remove_all is used rather than remove because the error box test leaves a folder under such a
// name.
void RemoveStampedEntries(const fs::path& folder) {
    for (const fs::path& entry : StampedEntries(folder)) fs::remove_all(entry);
}

// GetWindowRect answers in screen coordinates, while the layout is given in the parent's client
// area. Passing a count of 2 makes MapWindowPoints treat the RECT as its two corner points.
form::Rect ClientRectOf(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Window class names compare without regard to case, and the registered spelling may be "Button"
// or "Edit". Lowering the name lets the tables hold one spelling.
std::wstring ClassOf(HWND window) {
    wchar_t name[64]{};
    GetClassNameW(window, name, 64);
    std::wstring lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return towlower(c); });
    return lower;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }

// Start and end are character positions and are equal when nothing is selected. They come back
// through the two pointers because the message's own result packs each into 16 bits.
std::pair<DWORD, DWORD> SelectionOf(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

}  // namespace

namespace form {
// Found by argument lookup when a check prints a rectangle.
std::ostream& operator<<(std::ostream& out, const Rect& r);
// Writes position and then size, so the button's rectangle prints as "24,152 107x25".
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.left << "," << r.top << " " << r.width << "x" << r.height;
}
}  // namespace form

// A fresh window for every test, shown and active with the focus on its
// first tab stop, in a current folder of its own.
class Form1Test : public testing::Test {
protected:
    // The order matters. Old output goes first so that the counts of files start from none, and
    // the folder to return to is saved before it is changed. The wait at the end is needed because
    // SendInput delivers keys to whichever window is in the foreground. A failed assertion here
    // skips the test body, but TearDown still runs.
    void SetUp() override {
        RemoveStampedEntries(ExeFolder());
        GetCurrentDirectoryW(MAX_PATH, previousDir_);
        ASSERT_TRUE(SetCurrentDirectoryW(currentDir_.Path().wstring().c_str()));
        form_ = std::make_unique<TForm1>(Application->Handle());
        Application->SetMainForm(form_->Handle());
        ShowWindow(form_->Handle(), SW_SHOWNORMAL);
        SetForegroundWindow(form_->Handle());
        ASSERT_TRUE(PumpUntil([this] {
            return GetForegroundWindow() == form_->Handle() && GetFocus() == form_->Button1.Handle();
        })) << "the window did not become active with the focus on Button1";
        Settle();
    }

    // Returns to the previous folder here rather than later, because currentDir_ is destroyed
    // after TearDown and Windows does not remove a folder that is a process's current one. form_
    // may still be null if SetUp stopped early, and reset allows for that.
    void TearDown() override {
        // Not the main window any more, so that closing it ends no loop.
        Application->SetMainForm(nullptr);
        form_.reset();
        Settle();
        SetCurrentDirectoryW(previousDir_);
        RemoveStampedEntries(ExeFolder());
    }

    // Fields are numbered 1 to 3 as in the control names, and Spinner uses the same numbers. A
    // number other than 1 or 2 gives the third.
    TLabeledEdit& Field(int i) {
        return i == 1 ? form_->LabeledEdit1 : i == 2 ? form_->LabeledEdit2 : form_->LabeledEdit3;
    }
    TUpDown& Spinner(int i) { return i == 1 ? form_->UpDown1 : i == 2 ? form_->UpDown2 : form_->UpDown3; }

    // From the button, Tab i times enters field i with the keyboard.
    void EnterFieldByKeyboard(int i) {
        // Starting at the button makes the count of Tabs equal the field number, whatever had the
        // focus before. Moving the focus there also leaves a field that was being edited, which
        // applies its leaving rules.
        SetFocus(form_->Button1.Handle());
        for (int k = 0; k < i; ++k) Press(VK_TAB);
        // An assertion in a helper returns from the helper alone: the test is marked as failed,
        // and the caller carries on.
        ASSERT_EQ(GetFocus(), Field(i).Handle());
    }

    // Enters field i with the keyboard, so that its text is selected, and
    // types text over it (an empty text deletes it).
    void TypeInto(int i, const std::wstring& text) {
        // Tab selects the whole text on entry, so the first character typed replaces the old
        // value. Typing an empty string would send no key at all, hence the Delete.
        EnterFieldByKeyboard(i);
        if (text.empty())
            Press(VK_DELETE);
        else
            Type(text);
    }

    // Types text into field i and leaves it with Tab.
    void EnterValue(int i, const std::wstring& text) {
        // The Tab is what makes the value count: a valid one becomes the spinner's position and an
        // invalid one is replaced by the position held before. From field 3 it lands on the
        // button.
        TypeInto(i, text);
        Press(VK_TAB);
    }

    std::unique_ptr<TForm1> form_;
    test::TempDir currentDir_;
    wchar_t previousDir_[MAX_PATH]{};
};

TEST_F(Form1Test, FrameAtItsPlaceAndSize) {
    RECT r{};
    GetWindowRect(form_->Handle(), &r);
    EXPECT_EQ(r.left, form::Left);
    EXPECT_EQ(r.top, form::Top);
    EXPECT_EQ(r.right - r.left, form::OuterWidth);
    EXPECT_EQ(r.bottom - r.top, form::OuterHeight);
    EXPECT_EQ(WindowText(form_->Handle()), L"Form1");
    const DWORD style = StyleOf(form_->Handle());
    // Compares with the whole mask instead of testing for non-zero, since WS_CAPTION consists of
    // two bits and a window with just one of them would otherwise pass.
    for (const LONG bit : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
        EXPECT_EQ(style & static_cast<DWORD>(bit), static_cast<DWORD>(bit)) << std::hex << bit;
    // A class may name a system colour in place of a brush. The index is stored plus one so that
    // index 0 stays distinct from a null brush.
    EXPECT_EQ(GetClassLongPtrW(form_->Handle(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

TEST_F(Form1Test, EverySizeChangeEndsAtTheDesignedSize) {
    // Reads the size from the system at each call, so every check sees the state of that moment.
    const auto size = [this] {
        RECT r{};
        GetWindowRect(form_->Handle(), &r);
        return std::pair{static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)};
    };
    const std::pair designed{form::OuterWidth, form::OuterHeight};
    SetWindowPos(form_->Handle(), nullptr, 0, 0, 400, 400, SWP_NOMOVE | SWP_NOZORDER);
    Settle();
    EXPECT_EQ(size(), designed) << "after a resize";
    // Sent, not posted: the command has been handled when the call returns, so the size is checked
    // once before any further message runs and again after Settle.
    SendMessageW(form_->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(form_->Handle()));
    EXPECT_EQ(size(), designed) << "maximised";
    // The window manager's own word on the state changes nothing either.
    Settle();
    EXPECT_EQ(size(), designed) << "maximised, once the window manager had its say";
    // Starts zeroed, so a limit that the window does not fill in reads as 0 by 0 and fails. Equal
    // minimum and maximum tracking sizes leave a drag of the border no room.
    MINMAXINFO info{};
    SendMessageW(form_->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    for (const POINT p : {info.ptMinTrackSize, info.ptMaxTrackSize, info.ptMaxSize})
        EXPECT_EQ(std::pair(static_cast<int>(p.x), static_cast<int>(p.y)), designed);
}

// Minimising the form must end with the application's window iconic and the form hidden, not with
// the form iconic itself. The restore is therefore asked of the application's window, and the form
// has to follow with its size and focus unchanged.
TEST_F(Form1Test, MinimisingTakesTheApplicationsWindowDown) {
    SendMessageW(form_->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Settle();
    EXPECT_TRUE(IsIconic(Application->Handle()));
    EXPECT_FALSE(IsWindowVisible(form_->Handle()));
    // Restored from the taskbar button: the window is back, active, as it was.
    // Under Wine the window manager's report of the minimising can arrive
    // after the restore and take the window down again, which a real taskbar
    // never does; the restore is then asked for once more.
    ShowWindow(Application->Handle(), SW_RESTORE);
    EXPECT_TRUE(PumpUntil([this] {
        if (IsIconic(Application->Handle())) ShowWindow(Application->Handle(), SW_RESTORE);
        return GetActiveWindow() == form_->Handle();
    }));
    EXPECT_TRUE(IsWindowVisible(form_->Handle()));
    EXPECT_FALSE(IsIconic(form_->Handle()));
    RECT r{};
    GetWindowRect(form_->Handle(), &r);
    EXPECT_EQ(std::pair(static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)),
              std::pair(form::OuterWidth, form::OuterHeight));
    EXPECT_EQ(GetFocus(), form_->Button1.Handle());
}

TEST_F(Form1Test, TitleOnTheTaskbarButtonCaptionInTheTitleBar) {
    EXPECT_EQ(Application->Title(), L"win32_form_test");
    // The main window is owned by the application's window, so it has no
    // taskbar button; the owner has, showing the title.
    const HWND owner = GetWindow(form_->Handle(), GW_OWNER);
    EXPECT_EQ(owner, Application->Handle());
    EXPECT_EQ(WindowText(owner), Application->Title());
    EXPECT_TRUE(IsWindowVisible(owner));
    // WS_EX_TOOLWINDOW would keep the owner off the taskbar, and WS_EX_APPWINDOW would give the
    // owned form a button of its own. Either one would break the arrangement checked above.
    EXPECT_EQ(GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(GetWindowLongPtrW(form_->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
}

TEST_F(Form1Test, DesignedFontInEveryControl) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(form_->Handle(), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW logFont{};
    ASSERT_NE(GetObjectW(font, sizeof logFont, &logFont), 0);
    EXPECT_STREQ(logFont.lfFaceName, L"ＭＳ ゴシック");
    EXPECT_EQ(logFont.lfCharSet, SHIFTJIS_CHARSET);
    // A negative height asks for a character height of 13 pixels; a positive one would mean the
    // cell height, which includes the internal leading.
    EXPECT_EQ(logFont.lfHeight, -13);
    EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
    EXPECT_FALSE(logFont.lfItalic);
    const HWND controls[] = {form_->Button1.Handle(), form_->LabeledEdit1.Handle(),
                             form_->LabeledEdit1.EditLabel().Handle(), form_->LabeledEdit3.Handle(),
                             form_->Label1.Handle()};
    // Compares handles, not font descriptions: the controls have to use the form's own font
    // object, and an equal copy would fail.
    for (const HWND control : controls)
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), font);
}

// Rectangles are in the form's client area. Each spinner starts where its field ends, 72 + 41 =
// 113, and the swatch reaches the spinners' right edge, 72 + 57 = 113 + 16 = 129. The three field
// rows are 32 pixels apart, with each label 4 pixels below its field's top, which centres 13 in
// 21.
TEST_F(Form1Test, ControlsAsLaidOut) {
    struct Row {
        const char* name;
        HWND handle;
        const wchar_t* windowClass;
        const wchar_t* text;
        form::Rect rect;
        bool tabStop;
    };
    const Row rows[] = {
        {"Button1", form_->Button1.Handle(), L"button", L"迷路作成", {24, 152, 107, 25}, true},
        {"LabeledEdit1", form_->LabeledEdit1.Handle(), L"edit", L"10", {72, 16, 41, 21}, true},
        {"EditLabel1", form_->LabeledEdit1.EditLabel().Handle(), L"static", L"迷路幅", {27, 20, 42, 13}, false},
        {"LabeledEdit2", form_->LabeledEdit2.Handle(), L"edit", L"10", {72, 48, 41, 21}, true},
        {"EditLabel2", form_->LabeledEdit2.EditLabel().Handle(), L"static", L"迷路高", {27, 52, 42, 13}, false},
        {"UpDown1", form_->UpDown1.Handle(), L"msctls_updown32", L"", {113, 16, 16, 21}, false},
        {"UpDown2", form_->UpDown2.Handle(), L"msctls_updown32", L"", {113, 48, 16, 21}, false},
        {"LabeledEdit3", form_->LabeledEdit3.Handle(), L"edit", L"1", {72, 80, 41, 21}, true},
        {"EditLabel3", form_->LabeledEdit3.EditLabel().Handle(), L"static", L"作成数", {27, 84, 42, 13}, false},
        {"UpDown3", form_->UpDown3.Handle(), L"msctls_updown32", L"", {113, 80, 16, 21}, false},
        {"Label1", form_->Label1.Handle(), L"static", L"壁の色", {27, 116, 42, 13}, false},
        {"Panel1", form_->Panel1.Handle(), L"tpanel", L"", {72, 112, 57, 25}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.handle, nullptr);
        EXPECT_EQ(GetParent(row.handle), form_->Handle());
        EXPECT_EQ(ClassOf(row.handle), row.windowClass);
        EXPECT_EQ(WindowText(row.handle), row.text);
        EXPECT_EQ(ClientRectOf(row.handle), row.rect);
        EXPECT_EQ((StyleOf(row.handle) & WS_TABSTOP) != 0, row.tabStop);
        EXPECT_TRUE(IsWindowVisible(row.handle));
    }
    // A plain push button, not a default one.
    EXPECT_EQ(StyleOf(form_->Button1.Handle()) & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));
}

TEST_F(Form1Test, FieldsLimitsAndInputMethod) {
    const std::pair<int, LRESULT> limits[] = {{1, 4}, {2, 4}};
    for (const auto& [i, limit] : limits) EXPECT_EQ(SendMessageW(Field(i).Handle(), EM_GETLIMITTEXT, 0, 0), limit);
    // The count field holds as much as an edit control can.
    EXPECT_GE(SendMessageW(Field(3).Handle(), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // A window without an input method has no context, so null is the expected answer. A
        // context that is returned must be released even though the check has already failed.
        const HIMC context = ImmGetContext(Field(i).Handle());
        EXPECT_EQ(context, nullptr) << "an input method is attached";
        if (context) ImmReleaseContext(Field(i).Handle(), context);
    }
}

TEST_F(Form1Test, SpinnersBoundToTheirFields) {
    struct Row {
        int i;
        int min, max;
    };
    // These ranges are what the value and step cases further down rest on: 10 to 100 for fields 1
    // and 2, and 1 to 50 for field 3.
    for (const Row& row : {Row{1, 10, 100}, Row{2, 10, 100}, Row{3, 1, 50}}) {
        SCOPED_TRACE(row.i);
        const HWND spinner = Spinner(row.i).Handle();
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spinner, UDM_GETBUDDY, 0, 0)), Field(row.i).Handle());
        int min = 0, max = 0;
        SendMessageW(spinner, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&min), reinterpret_cast<LPARAM>(&max));
        EXPECT_EQ(std::pair(min, max), std::pair(row.min, row.max));
        const DWORD style = StyleOf(spinner);
        // UDS_ARROWKEYS lets Up and Down in the field step the value, and UDS_WRAP carries a step
        // past one end to the other.
        for (const DWORD bit : {DWORD{UDS_WRAP}, DWORD{UDS_ARROWKEYS}, DWORD{UDS_ALIGNRIGHT}})
            EXPECT_EQ(style & bit, bit) << std::hex << bit;
        // The control neither parses nor rewrites the field by itself.
        EXPECT_EQ(style & DWORD{UDS_SETBUDDYINT}, 0u);
        EXPECT_EQ(Spinner(row.i).Position(), row.min);
    }
}

TEST_F(Form1Test, TabCyclesButtonAndFieldsStartingAtTheButton) {
    EXPECT_EQ(GetFocus(), form_->Button1.Handle());
    const HWND forward[] = {form_->LabeledEdit1.Handle(), form_->LabeledEdit2.Handle(), form_->LabeledEdit3.Handle(),
                            form_->Button1.Handle()};
    for (const HWND next : forward) {
        Press(VK_TAB);
        ASSERT_EQ(GetFocus(), next);
        // Entered with the keyboard: the whole text is selected.
        if (next != form_->Button1.Handle()) {
            // For the initial text "10" this is the range 0 to 2.
            EXPECT_EQ(SelectionOf(next), std::pair(DWORD{0}, static_cast<DWORD>(WindowText(next).size())));
        }
    }
    const HWND backward[] = {form_->LabeledEdit3.Handle(), form_->LabeledEdit2.Handle(), form_->LabeledEdit1.Handle(),
                             form_->Button1.Handle()};
    for (const HWND next : backward) {
        Press(VK_TAB, {VK_SHIFT});
        ASSERT_EQ(GetFocus(), next);
    }
}

// The counterpart of entry by Tab: the point 30, 10 lies inside the 41 by 21 field, and the click
// should just place the caret, which shows as an equal start and end.
TEST_F(Form1Test, FieldEnteredByMouseKeepsItsTextUnselected) {
    SetFocus(form_->Button1.Handle());
    wintest::Click(form_->LabeledEdit1.Handle(), 30, 10);
    ASSERT_EQ(GetFocus(), form_->LabeledEdit1.Handle());
    const auto [start, end] = SelectionOf(form_->LabeledEdit1.Handle());
    EXPECT_EQ(start, end);
}

// One value typed into a field and the text expected after leaving it. The shown text must be a
// plain number, because the test also converts it to compare it with the spinner's position.
struct FieldCase {
    int field;
    const wchar_t* before;  // a valid value entered first, or empty
    const wchar_t* typed;
    const wchar_t* shown;   // the field after leaving it
};

class Form1FieldTest : public Form1Test, public testing::WithParamInterface<FieldCase> {};

// Entering a first value gives the spinner a position to fall back on. With 37 before and 101
// typed, 101 exceeds the maximum of 100, so leaving the field brings back 37. The text is compared
// again at the end because asking for the position must not rewrite it.
TEST_P(Form1FieldTest, LeavingTheFieldShowsThePosition) {
    const FieldCase& c = GetParam();
    if (*c.before) EnterValue(c.field, c.before);
    EnterValue(c.field, c.typed);
    EXPECT_EQ(Field(c.field).Text(), c.shown);
    EXPECT_EQ(Spinner(c.field).Position(), std::stoi(c.shown));
    EXPECT_EQ(Field(c.field).Text(), c.shown) << "reading the position changed the text";
}

// The cases sit on and just past the limits: 100 and 50 are taken, while 101, 51, 9 and 0 are
// refused. "0042" loses its leading zeros, but "+5" is refused for its sign although 5 is in
// range. Where no value comes first, the fallback is the initial 10 or 1.
INSTANTIATE_TEST_SUITE_P(Rules, Form1FieldTest,
                         testing::Values(FieldCase{1, L"", L"5", L"10"}, FieldCase{1, L"", L"100", L"100"},
                                         FieldCase{1, L"37", L"101", L"37"}, FieldCase{1, L"37", L"abc", L"37"},
                                         FieldCase{1, L"", L"0042", L"42"}, FieldCase{2, L"25", L"9", L"25"},
                                         FieldCase{2, L"", L"10", L"10"}, FieldCase{3, L"7", L"", L"7"},
                                         FieldCase{3, L"7", L"0", L"7"}, FieldCase{3, L"7", L"51", L"7"},
                                         FieldCase{3, L"", L"50", L"50"}, FieldCase{3, L"7", L"-3", L"7"},
                                         FieldCase{3, L"7", L"1a", L"7"}, FieldCase{3, L"", L"+5", L"1"}));

// The typed 5 is below the minimum of 10, so it would be replaced by 10 if the field counted as
// left. That it survives the change of window and disappears at the Tab tells the two kinds of
// losing the focus apart.
TEST_F(Form1Test, ActivatingAnotherWindowDoesNotLeaveTheField) {
    TypeInto(1, L"5");
    WindowHandle other(CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300, 200,
                                             100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    SetForegroundWindow(other.get());
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == other.get(); }));
    EXPECT_EQ(form_->LabeledEdit1.Text(), L"5");
    other.reset();
    ASSERT_TRUE(PumpUntil([this] {
        // Asked again on each round of the pump, because a single request to come to the
        // foreground need not have taken effect by the next check.
        if (GetForegroundWindow() != form_->Handle()) SetForegroundWindow(form_->Handle());
        return GetForegroundWindow() == form_->Handle();
    }));
    // Back in the field it was left in, with the typed text; Tab leaves it.
    EXPECT_EQ(GetFocus(), form_->LabeledEdit1.Handle());
    EXPECT_EQ(form_->LabeledEdit1.Text(), L"5");
    Press(VK_TAB);
    EXPECT_EQ(form_->LabeledEdit1.Text(), L"10");
}

// The text is refused as a whole, not read up to the letter: "12a" gives the last valid position,
// 10, and not 12. The focus stays in the field, so nothing has restored the text yet.
TEST_F(Form1Test, ReadingInvalidTextLeavesTheTextAlone) {
    TypeInto(1, L"12a");
    EXPECT_EQ(form_->UpDown1.Position(), 10);
    EXPECT_EQ(form_->LabeledEdit1.Text(), L"12a");
}

TEST_F(Form1Test, WidthAndHeightRefuseAFifthCharacter) {
    const std::pair<int, const wchar_t*> cases[] = {{1, L"1234"}, {2, L"1234"}, {3, L"1234567890"}};
    for (const auto& [i, kept] : cases) {
        SCOPED_TRACE(i);
        // The extra 5 is the fifth character for fields 1 and 2 and is dropped, leaving "1234". In
        // field 3 it is the eleventh and is kept, as that field has no such limit.
        TypeInto(i, std::wstring(kept) + L"5");
        EXPECT_EQ(Field(i).Text(), i == 3 ? std::wstring(kept) + L"5" : std::wstring(kept));
    }
}

// One step from a start value that must be valid for the field, made by key or by mouse. As with
// the field cases, the expected text has to convert to a number.
struct StepCase {
    int field;
    const wchar_t* start;
    int direction;     // +1 up, -1 down
    bool arrowKey;     // the arrow key in the field, else the spinner's button
    const wchar_t* shown;
};

class Form1StepTest : public Form1Test, public testing::WithParamInterface<StepCase> {};

TEST_P(Form1StepTest, StepsWrapAtTheEnds) {
    const StepCase& c = GetParam();
    // Leaves the field again, so the start value has become the position before the step is made
    // from it.
    EnterValue(c.field, c.start);
    if (c.arrowKey) {
        EnterFieldByKeyboard(c.field);
        Press(c.direction > 0 ? VK_UP : VK_DOWN);
    } else {
        const form::Rect r = Spinner(c.field).BoundsRect();
        // The upper half of the spinner steps up and the lower half down. For its 16 by 21 pixels
        // the click lands at 8, 5 or at 8, 15, well inside one half.
        wintest::Click(Spinner(c.field).Handle(), r.width / 2, c.direction > 0 ? r.height / 4 : r.height * 3 / 4);
    }
    EXPECT_EQ(Field(c.field).Text(), c.shown);
    EXPECT_EQ(Spinner(c.field).Position(), std::stoi(c.shown));
}

// Each end is tried in both directions of wrapping: 100 up gives 10, 10 down gives 100, 50 up
// gives 1 and 1 down gives 50. The steps 57 to 58 and 20 to 19 show that values inside the range
// move by one.
INSTANTIATE_TEST_SUITE_P(Wrap, Form1StepTest,
                         testing::Values(StepCase{1, L"100", +1, true, L"10"}, StepCase{1, L"10", -1, true, L"100"},
                                         StepCase{1, L"57", +1, true, L"58"}, StepCase{3, L"50", +1, true, L"1"},
                                         StepCase{3, L"1", -1, true, L"50"}, StepCase{1, L"100", +1, false, L"10"},
                                         StepCase{2, L"10", -1, false, L"100"}, StepCase{3, L"50", +1, false, L"1"},
                                         StepCase{3, L"1", -1, false, L"50"}, StepCase{3, L"20", -1, false, L"19"}));

TEST_F(Form1Test, EnterOrEscInAFieldStartsNothing) {
    // With the recorder in place an unexpected message box is noted and answered at once, where a
    // real modal box would hold up the test.
    const wintest::MessageBoxRecorder boxes;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EnterFieldByKeyboard(i);
        Press(VK_RETURN);
        Press(VK_ESCAPE);
        EXPECT_EQ(GetFocus(), Field(i).Handle());
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(StampedEntries(ExeFolder()).empty());
    EXPECT_TRUE(IsWindowVisible(form_->Handle()));
}

class Form1KeyRunTest : public Form1Test, public testing::WithParamInterface<WORD> {};

// Runs with the initial values, so the count of 1 must give exactly one file and one box. The
// current folder is a different one from the executable's, which makes a file written to the wrong
// place visible.
TEST_P(Form1KeyRunTest, KeyOnTheButtonRunsBesideTheExecutable) {
    const wintest::MessageBoxRecorder boxes;
    ASSERT_EQ(GetFocus(), form_->Button1.Handle());
    Press(GetParam());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const wintest::ShownBox& box = boxes.Boxes()[0];
    EXPECT_EQ(box.text, L"作成しました。");
    EXPECT_EQ(box.caption, Application->Title());
    EXPECT_EQ(box.style, static_cast<UINT>(MB_OK));  // no icon, one OK
    EXPECT_EQ(box.owner, form_->Handle());
    const std::vector<fs::path> files = StampedEntries(ExeFolder());
    ASSERT_EQ(files.size(), 1u);
    // Stricter than the pattern used for listing: numbering has to begin at 01.
    EXPECT_TRUE(std::regex_match(files[0].filename().wstring(), std::wregex(LR"(^[0-9]{14}_01\.wmf$)")));
    EXPECT_TRUE(currentDir_.Entries().empty()) << "the run wrote into the current folder";
    const test::WmfFile file = test::ReadWmf(ReadBytes(files[0]));
    EXPECT_EQ(file.placeable.key, test::PlaceableKey);
    EXPECT_EQ(GetFocus(), form_->Button1.Handle());
}

INSTANTIATE_TEST_SUITE_P(Keys, Form1KeyRunTest, testing::Values(WORD{VK_SPACE}, WORD{VK_RETURN}),
                         [](const testing::TestParamInfo<WORD>& key) {
                             // Gives the two cases readable names in the test report instead of
                             // index numbers.
                             return key.param == VK_SPACE ? "Space" : "Enter";
                         });

// Sets valid values first so that there is something to restore, then spoils fields 1 and 2. The
// run has to use 37, 23 and a count of 2, which shows in the number of files and in their
// dimensions.
TEST_F(Form1Test, ClickWithInvalidTextRunsWithTheRestoredValues) {
    const wintest::MessageBoxRecorder boxes;
    EnterValue(1, L"37");
    EnterValue(2, L"23");
    EnterValue(3, L"2");
    TypeInto(1, L"abc");
    // Starts by moving the focus to the button, so field 1 is left here and "abc" turns back into
    // 37. Field 2 still holds the invalid 5 when the click comes.
    TypeInto(2, L"5");
    // The button takes the focus with the press: the field is left first.
    wintest::Click(form_->Button1.Handle(), 10, 10);
    EXPECT_EQ(form_->LabeledEdit2.Text(), L"23");
    EXPECT_EQ(form_->LabeledEdit1.Text(), L"37");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::vector<fs::path> files = StampedEntries(ExeFolder());
    ASSERT_EQ(files.size(), 2u);
    maze::TMaze grid;
    // Field 2's value is passed first and field 1's second. Swapping them would give a grid with
    // its sides exchanged and wrong expected bounds.
    maze::MakeMaze(grid, 23, 37);
    // The expected file is encoded with the measurements of the same screen, since its dimensions
    // are compared with those the run produced. The device context is released as soon as the
    // lambda returns.
    const maze::ReferenceDevice screen = [] {
        const WindowDc dc(nullptr);
        return MakeReferenceDevice(GetDeviceCaps(dc.Get(), HORZSIZE), GetDeviceCaps(dc.Get(), VERTSIZE),
                                   GetDeviceCaps(dc.Get(), HORZRES), GetDeviceCaps(dc.Get(), VERTRES));
    }();
    const test::WmfFile expected = test::ReadWmf(test::EncodeMetafile(grid, 0, screen));
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const test::WmfFile file = test::ReadWmf(ReadBytes(path));
        EXPECT_EQ(file.playback.windowExt, expected.playback.windowExt);
        EXPECT_EQ(file.placeable.right, expected.placeable.right);
        EXPECT_EQ(file.placeable.bottom, expected.placeable.bottom);
        // Stops here on an empty drawing, because the next line reads the first segment.
        ASSERT_FALSE(file.playback.segments.empty());
        EXPECT_EQ(file.playback.segments[0].colour, 0);
    }
}

TEST_F(Form1Test, UnwritableOutputShowsTheErrorBoxAndTheWindowGoesOn) {
    wintest::MessageBoxRecorder boxes;
    // A folder where the run's first file should go; should the second turn
    // between making it and the press, the run succeeds: try again.
    std::wstring expectedName;
    // Each attempt starts without old entries or recorded boxes, so the count after the key
    // belongs to that attempt. One box of plain MB_OK style means the run succeeded under a later
    // time stamp; any other outcome leaves the loop and is judged below.
    for (int attempt = 0; attempt < 3; ++attempt) {
        RemoveStampedEntries(ExeFolder());
        boxes.Clear();
        const std::string name =
            maze::FolderOf(maze::ExecutablePath()) + maze::FormatTimeStamp(maze::CurrentLocalMoment()) + "_01.wmf";
        expectedName = Widen(name);
        fs::create_directory(fs::path(expectedName));
        Press(VK_SPACE);
        if (boxes.Boxes().size() != 1 || boxes.Boxes()[0].style != MB_OK) break;
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "expected the error box alone";
    const wintest::ShownBox& box = boxes.Boxes()[0];
    EXPECT_EQ(box.text, L"ファイル " + expectedName + L" を作成できません.");
    EXPECT_EQ(box.caption, Application->Title());
    EXPECT_EQ(box.style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(box.owner, form_->Handle());
    // The window is still there, with its settings, and takes the next key.
    EXPECT_TRUE(IsWindowVisible(form_->Handle()));
    EXPECT_EQ(form_->LabeledEdit1.Text(), L"10");
    EXPECT_EQ(GetFocus(), form_->Button1.Handle());
}

// The chooser's dialog as the window opened it, and how it was answered.
struct ChooserCall {
    HWND owner;
    DWORD flags;
    // The colour found in the dialog's result field on opening, before the answer overwrites it.
    COLORREF preselected;
    // A copy of the 16 slots as they were on opening, so later edits to the dialog's array do not
    // alter the record.
    std::vector<COLORREF> custom;
};

class Form1ChooserTest : public Form1Test {
protected:
    // Clicks the swatch with a stand-in for the dialog that records the call
    // and answers with OK (chosen colour and slots as given) or Cancel.
    void ChooseWith(bool ok, COLORREF chosen, const std::vector<std::pair<int, COLORREF>>& slotEdits) {
        const TColorDialog::ChooseFunction previous =
            TColorDialog::ReplaceChooser([&](CHOOSECOLORW& dialog) {
                calls_.push_back({dialog.hwndOwner, dialog.Flags, dialog.rgbResult,
                                  std::vector<COLORREF>(dialog.lpCustColors, dialog.lpCustColors + 16)});
                // Edits the slots after recording them, and does so for Cancel as well. That lets
                // a test check that a cancelled dialog's edits are dropped.
                for (const auto& [slot, colour] : slotEdits) dialog.lpCustColors[slot] = colour;
                dialog.rgbResult = chosen;
                return ok;
            });
        const form::Rect r = form_->Panel1.BoundsRect();
        wintest::Click(form_->Panel1.Handle(), r.width / 2, r.height / 2);
        TColorDialog::ReplaceChooser(previous);
    }

    // Grows by one record per opening within a test, so index 1 is the second opening and shows
    // what the first one left behind.
    std::vector<ChooserCall> calls_;
};

TEST_F(Form1ChooserTest, OpensBasicWithTheSwatchColourAndUnsetSlots) {
    ChooseWith(false, 0, {});
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].owner, form_->Handle());
    // Preselected colour only: not expanded, no help button, any colour.
    EXPECT_EQ(calls_[0].flags, static_cast<DWORD>(CC_RGBINIT));
    EXPECT_EQ(calls_[0].preselected, 0u);
    EXPECT_EQ(calls_[0].custom, std::vector<COLORREF>(16, 0xFFFFFFFFu));
    // The swatch never takes the focus.
    EXPECT_EQ(GetFocus(), form_->Button1.Handle());
}

// What was kept can be seen from the second opening: it must preselect the chosen colour and offer
// slots 0 and 15 as edited, with the other fourteen still unset. A COLORREF holds red in its
// lowest byte, so 0x00336699 is red 0x99, green 0x66 and blue 0x33.
TEST_F(Form1ChooserTest, OkTakesTheColourAndTheSlots) {
    ChooseWith(true, 0x00336699, {{0, 0x00112233}, {15, 0x00445566}});
    EXPECT_EQ(form_->Panel1.Color(), 0x00336699u);
    EXPECT_EQ(form_->ColorDialog1.Color(), 0x00336699u);
    ChooseWith(false, 0x00FFFFFF, {});
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].preselected, 0x00336699u);
    std::vector<COLORREF> kept(16, 0xFFFFFFFFu);
    kept[0] = 0x00112233;
    kept[15] = 0x00445566;
    EXPECT_EQ(calls_[1].custom, kept);
    EXPECT_EQ(form_->Panel1.Color(), 0x00336699u) << "Cancel changed the swatch";
}

// The cancelled dialog had changed both its colour and slot 3. The second opening must show
// neither slot 3 nor any other slot altered.
TEST_F(Form1ChooserTest, CancelKeepsColourAndSlots) {
    ChooseWith(false, 0x000000FF, {{3, 0x00ABCDEF}});
    EXPECT_EQ(form_->Panel1.Color(), 0u);
    ChooseWith(true, 0, {});
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].custom, std::vector<COLORREF>(16, 0xFFFFFFFFu));
    // OK without choosing another colour leaves the same value.
    EXPECT_EQ(form_->Panel1.Color(), 0u);
}

// Paints the swatch into a bitmap of its own size, so nothing on the screen can cover the pixels
// read back.
TEST_F(Form1ChooserTest, SwatchDrawsARaisedBevelAroundItsColour) {
    ChooseWith(true, 0x002A7F3C, {});
    const form::Rect r = form_->Panel1.BoundsRect();
    const WindowDc screen(nullptr);
    const MemoryDc memory(screen.Get(), r.width, r.height);
    form_->Panel1.Paint(memory.Get());
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // The bevel is one pixel wide: light at the top and left, dark at the right and bottom. For
    // the 57 by 25 swatch the dark edges are x = 56 and y = 24, and the chosen colour fills from
    // 1, 1 to 55, 23.
    const struct {
        int x, y;
        COLORREF colour;
    } pixels[] = {{0, 0, highlight},
                  {r.width / 2, 0, highlight},
                  {0, r.height / 2, highlight},
                  {r.width - 1, r.height / 2, shadow},
                  {r.width / 2, r.height - 1, shadow},
                  {r.width - 1, r.height - 1, shadow},
                  {1, 1, 0x002A7F3C},
                  {r.width / 2, r.height / 2, 0x002A7F3C},
                  {r.width - 2, r.height - 2, 0x002A7F3C}};
    for (const auto& p : pixels)
        EXPECT_EQ(GetPixel(memory.Get(), p.x, p.y), p.colour) << p.x << "," << p.y;
}
