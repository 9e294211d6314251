// The private heap's allocation: null instead of an exception, no
// constructor for a failed new, and the kit's copies and pages refused when
// the heap is full.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "CUiTools.h"
#include "CUiWizPage.h"
#include "CUiWizard.h"
#include "SmallHeapScope.h"
#include "UiTestSupport.h"
#include "VekHeap.h"
#include "resource.h"

namespace {

class CCounted : public CVekHeapObject {
public:
    explicit CCounted(int *constructed) { ++*constructed; }
    char payload[1000];
};

// Runs with the module's heap replaced by one of at most 64 KB.
class KitHeap : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(UiResourceModule(), nullptr);
        m_heap.reset(new CSmallHeapScope);
        ASSERT_TRUE(m_heap->Active());
    }
    void TearDown() override { m_heap.reset(); }

    std::unique_ptr<CSmallHeapScope> m_heap;
};

TEST_F(KitHeap, FullHeapAnswersNull)
{
    void *empty = VekAlloc(0);
    EXPECT_NE(empty, nullptr) << "a size of 0 counts as 1";
    VekFree(empty);
    VekFree(nullptr);

    int constructed = 0;
    std::vector<CCounted *> objects;
    CCounted *object = nullptr;
    while (objects.size() < 1000 && (object = new CCounted(&constructed)) != nullptr) {
        objects.push_back(object);
    }
    ASSERT_EQ(object, nullptr) << "64 KB never filled";
    EXPECT_EQ(constructed, static_cast<int>(objects.size())) << "a failed new ran its constructor";
    std::vector<void *> blocks;
    while (void *block = VekAlloc(16)) {
        blocks.push_back(block);
    }

    CUiTools tools(UiResourceModule());
    tools.SetLanguage(1033);
    EXPECT_EQ(tools.CopyDialogTemplate(IDD_SEARCH_METHOD), nullptr);
    CCounted *array = new CCounted[2]{CCounted(&constructed), CCounted(&constructed)};
    EXPECT_EQ(array, nullptr);

    for (void *block : blocks) {
        VekFree(block);
    }
    for (CCounted *o : objects) {
        delete o;
    }
}

TEST_F(KitHeap, PageWithoutRoomForItsTemplateIsRefused)
{
    CUiTools tools(UiResourceModule());
    tools.SetLanguage(1033);
    CUiWizard wizard(&tools);
    // The page object gets its room first; then the heap is filled, so
    // that only its template copy fails.
    void *room = VekAlloc(sizeof(CUiWizPage));
    ASSERT_NE(room, nullptr);
    std::vector<void *> blocks;
    while (void *block = VekAlloc(16)) {
        blocks.push_back(block);
    }
    CUiWizPage *page = ::new (room) CUiWizPage(&wizard, IDD_SEARCH_METHOD, CUiWizPage::kNext);
    EXPECT_EQ(page->Template(), nullptr);
    EXPECT_FALSE(wizard.AddPage(page)) << "a page without template must not reach the property sheet";
    EXPECT_EQ(wizard.PageCount(), 0u);
    for (void *block : blocks) {
        VekFree(block);
    }
}

}  // namespace
