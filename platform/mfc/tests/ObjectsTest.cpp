/*
 * Checks the framework's plain object classes and helpers: run-time class data, exceptions thrown
 * by pointer, the string list, the DWORD array, rectangles, files and the joining of arguments. No
 * window is created here; CWnd serves only as a class to ask about and construct. Each test builds
 * its own objects and shares no fixture, but within a test the steps depend on each other, since
 * later expectations rest on the state that earlier edits left.
 */
#include <afxcoll.h>
#include <afxwin.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Carries type information only, whereas CDog below also gets a factory; the pair shows both macro
// levels.
class CAnimal : public CObject {
    DECLARE_DYNAMIC(CAnimal)
};
IMPLEMENT_DYNAMIC(CAnimal, CObject)

class CDog : public CAnimal {
    DECLARE_DYNCREATE(CDog)
public:
    int m_nLegs = 4;
};
IMPLEMENT_DYNCREATE(CDog, CAnimal)

TEST(RuntimeClass, KindsAndDynamicCreation)
{
    CDog dog;
    EXPECT_TRUE(dog.IsKindOf(RUNTIME_CLASS(CDog)));
    EXPECT_TRUE(dog.IsKindOf(RUNTIME_CLASS(CAnimal)));
    EXPECT_TRUE(dog.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(dog.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_STREQ(dog.GetRuntimeClass()->m_lpszClassName, "CDog");
    EXPECT_EQ(dog.GetRuntimeClass()->m_nObjectSize, static_cast<int>(sizeof(CDog)));

    // CreateObject hands over a heap object, which the unique_ptr deletes through CObject's
    // virtual destructor.
    std::unique_ptr<CObject> pMade(RUNTIME_CLASS(CDog)->CreateObject());
    ASSERT_NE(pMade, nullptr);
    EXPECT_TRUE(pMade->IsKindOf(RUNTIME_CLASS(CDog)));
    EXPECT_EQ(static_cast<CDog*>(pMade.get())->m_nLegs, 4);
    EXPECT_EQ(RUNTIME_CLASS(CAnimal)->CreateObject(), nullptr) << "DYNAMIC only: no factory";
    // The framework's own classes answer too.
    std::unique_ptr<CObject> pWnd(RUNTIME_CLASS(CWnd)->CreateObject());
    EXPECT_TRUE(pWnd->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
}

TEST(Exceptions, ResourceExceptionIsThrownByPointer)
{
    try {
        AfxThrowResourceException();
        FAIL() << "nothing thrown";
    } catch (CException* pException) {
        EXPECT_TRUE(pException->IsKindOf(RUNTIME_CLASS(CResourceException)));
        char szText[8];
        // Eight bytes hold seven characters and the terminator, so the length check needs a
        // message of at least seven characters.
        EXPECT_TRUE(pException->GetErrorMessage(szText, sizeof szText));
        EXPECT_EQ(std::strlen(szText), sizeof szText - 1) << "cut to the buffer";
        // Framework exceptions are released through Delete, which knows whether the object was
        // allocated on the heap.
        pException->Delete();
    }
}

TEST(StringList, PositionsSurviveOtherEditsAndFindIsExact)
{
    CStringList list;
    list.AddTail("b");
    // Kept across the edits below to show that a position stays with its element when neighbours
    // come and go.
    POSITION posC = list.AddTail("c");
    list.AddHead("a");
    list.InsertBefore(posC, "b2");
    list.InsertAfter(posC, "d");
    std::string joined;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        joined += static_cast<LPCSTR>(list.GetNext(pos)) + std::string(" ");
    EXPECT_EQ(joined, "a b b2 c d ");
    EXPECT_EQ(list.Find("c"), posC);
    EXPECT_EQ(list.Find("C"), nullptr);
    EXPECT_EQ(list.Find("c", posC), nullptr) << "searches after startAfter";
    // The list is a, b, b2, c, d, so "c" has index 3 and index 5 is just past the end.
    EXPECT_EQ(list.FindIndex(3), posC);
    EXPECT_EQ(list.FindIndex(5), nullptr);
    list.RemoveAt(posC);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_STREQ(list.RemoveTail(), "d");
    EXPECT_STREQ(list.RemoveHead(), "a");
    EXPECT_STREQ(list.GetTail(), "b2");

    CStringList copy;
    copy.AddTail("x");
    // Inserts the whole list before "x" in its own order: b, b2, x.
    copy.AddHead(&list);
    EXPECT_STREQ(copy.GetHead(), "b");
    EXPECT_EQ(copy.GetCount(), 3);
}

TEST(DWordArray, InsertRemoveAndGrow)
{
    CDWordArray array;
    array.Add(1);
    array.Add(3);
    array.InsertAt(1, 2);
    array.InsertAt(5, 9);   // past the end: the gap is zeros
    ASSERT_EQ(array.GetSize(), 6);
    const DWORD expected[] = {1, 2, 3, 0, 0, 9};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(array[i], expected[i]) << i;
    // Removes three elements from index 1 (2, 3 and 0), which leaves 1, 0, 9.
    array.RemoveAt(1, 3);
    EXPECT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array.GetAt(2), 9u);
    array.SetAtGrow(4, 7);
    EXPECT_EQ(array.GetUpperBound(), 4);
    // Append returns the index of the first added element, here the old size 5; the copied 7
    // therefore lands at 5 + 4 = 9.
    EXPECT_EQ(array.Append(array), 5) << "appending itself doubles";
    EXPECT_EQ(array.GetSize(), 10);
    EXPECT_EQ(array[9], 7u);
}

TEST(Rect, GeometryFollowsThePlatformsEdgeRules)
{
    CRect rect(10, 20, 30, 60);
    EXPECT_EQ(rect.Width(), 20);
    EXPECT_EQ(rect.Size(), CSize(20, 40));
    EXPECT_TRUE(rect.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(rect.PtInRect(CPoint(30, 59))) << "the right edge is outside";
    // TopLeft refers into the rectangle itself, so only left and top move and the size shrinks.
    rect.TopLeft() += CSize(5, 5);
    EXPECT_EQ(rect, CRect(15, 25, 30, 60));
    CRect inverted(30, 60, 10, 20);
    EXPECT_TRUE(inverted.IsRectEmpty());
    inverted.NormalizeRect();
    EXPECT_EQ(inverted, CRect(10, 20, 30, 60));
    // Intersection in place (the source is the destination).
    rect &= CRect(0, 0, 20, 30);
    // The larger left and top and the smaller right and bottom win: 15, 25 from the old rectangle,
    // 20, 30 from the other.
    EXPECT_EQ(rect, CRect(15, 25, 20, 30));
    EXPECT_TRUE((rect & CRect(100, 100, 110, 110)).IsRectNull()) << "empty results are all zero";
    // The union is the bounding box, so it also covers the gap between the two squares.
    EXPECT_EQ(CRect(0, 0, 1, 1) | CRect(5, 5, 6, 6), CRect(0, 0, 6, 6));
    // -3 is packed as the low word 0xFFFD; without sign extension x would read 65533.
    EXPECT_EQ(CPoint(MAKELONG(-3, 7)), CPoint(-3, 7)) << "packed coordinates are signed";
}

TEST(File, WritesReadsSeeksAndReportsMissingFiles)
{
    const std::string path = (std::filesystem::temp_directory_path() / "mfc-file-test.bin").string();
    {
        // The inner block destroys the file object, which closes the file before it is opened
        // again for reading.
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        file.Write("graph log\n", 10);
        EXPECT_EQ(file.GetLength(), 10u);
    }
    CFile file(path.c_str(), CFile::modeRead);
    // Zero-filled, so the four bytes read below are already terminated for the string comparison.
    char buffer[16] = {};
    // Ten bytes were written; from offset 6 only "log\n" remains, hence the read of 4.
    EXPECT_EQ(file.Seek(6, CFile::begin), 6u);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u) << "reads stop at the end";
    EXPECT_STREQ(buffer, "log\n");
    EXPECT_STREQ(file.GetFileName(), "mfc-file-test.bin");
    file.Close();
    // Removed after Close, so that the same path serves as the missing file below.
    std::remove(path.c_str());

    CFileException error;
    CFile missing;
    // Open reports failure by FALSE and the error object, while the constructor below has no
    // result and throws.
    EXPECT_FALSE(missing.Open(path.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    try {
        CFile thrown(path.c_str(), CFile::modeRead);
        FAIL() << "no exception";
    } catch (CFileException* pException) {
        EXPECT_EQ(pException->m_cause, CFileException::fileNotFound);
        pException->Delete();
    }
}

} // namespace

#include <mfc/AfxEntry.h>
#include <platform/command_line.h>

namespace {

TEST(Entry, ArgumentsJoinIntoALineThatSplitsBackExactly)
{
    const std::vector<std::vector<const char*>> cases = {
        {"vantor", "-MIN"},
        {"vantor", "two words", ""},
        {"vantor", "say \"hi\"", "C:\\dir\\", "a\\\\b", "trail\\\\"},
        {"vantor"},
    };
    for (const auto& argv : cases) {
        const std::string line = AfxJoinArguments(static_cast<int>(argv.size()), argv.data());
        // The program name is not part of the line, so {"vantor"} alone must split back into no
        // arguments.
        const std::vector<std::string> expected(argv.begin() + 1, argv.end());
        EXPECT_EQ(platform::SplitArguments(line), expected) << line;
    }
}

} // namespace
