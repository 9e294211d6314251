/*
 * Checks who owns the elements of the list and the vector, and in what order they are let go. Each
 * container works through a policy type, which accepts an element when it is added and decides
 * what happens when it is dropped: destroy, release or nothing. Elements live outside the
 * containers and count their calls, and a shared log adds the order. The list lets its elements go
 * from the front, the vector from the back. List positions are held by iterators that the list
 * itself creates, moves and releases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CLurPtrVector.h"
#include "ILurList.h"

namespace {

// An element that records every destroy and release it receives.
struct Element {
    // In log(log) the outer name is the member and the inner one the parameter; a null log means
    // that calls are counted but not written down.
    explicit Element(char n, std::string *log = nullptr) : name(n), log(log) {}
    void destroy()
    {
        ++destroyed;
        if (log != nullptr)
            *log += name;
    }
    void release()
    {
        ++released;
        // Writes the lower-case letter, so one log tells the two calls apart: for 'Y', 89 - 65 +
        // 97 is 121, which is 'y'.
        if (log != nullptr)
            *log += static_cast<char>(name - 'A' + 'a');
    }
    char name;
    std::string *log;
    int destroyed = 0;
    int released = 0;
};

typedef ILurList<Element> ElementList;

// The names of the elements in list order, walked with an iterator.
std::string walk(ElementList *list)
{
    std::string names;
    ILurListIterator *it = list->create_iterator();
    // A null from get_at marks the end, so an empty list never enters the loop.
    for (Element *e; (e = list->get_at(it)) != nullptr; list->advance(it))
        names += e->name;
    list->release_iterator(it);
    return names;
}

class OwningListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ELurStatus err = kLurFailed;
        list = lur_create_owning_list<Element>(&err);
        ASSERT_NE(nullptr, list);
        ASSERT_EQ(kLurOk, err);
    }
    // A test that destroys the list itself sets the pointer to null, or it would be destroyed
    // twice. The fixture's elements are still alive here, so the list can call destroy on them.
    void TearDown() override
    {
        if (list != nullptr)
            list->destroy();
    }
    ElementList *list = nullptr;
    Element a{'A'}, b{'B'}, c{'C'}, d{'D'};
};

TEST_F(OwningListTest, AddFrontAndBackOrder)
{
    EXPECT_EQ(kLurOk, list->add_front(&a));
    EXPECT_EQ(kLurOk, list->add_back(&b));
    EXPECT_EQ("AB", walk(list));
    EXPECT_EQ(kLurOk, list->add_front(&c));
    EXPECT_EQ("CAB", walk(list));
    EXPECT_EQ(3u, list->count());
}

TEST_F(OwningListTest, NullElementIsRefused)
{
    ASSERT_EQ(kLurOk, list->add_back(&a));
    EXPECT_EQ(kLurBadArgument, list->add_front(nullptr));
    EXPECT_EQ(kLurBadArgument, list->add_back(nullptr));
    EXPECT_EQ(1u, list->count());
    EXPECT_EQ("A", walk(list));
}

TEST_F(OwningListTest, RemovalsDestroyEachElementOnce)
{
    // Removing from an empty list, at either end, does nothing.
    list->remove_front();
    list->remove_back();
    EXPECT_EQ(0u, list->count());

    for (Element *e : {&a, &b, &c, &d})
        ASSERT_EQ(kLurOk, list->add_back(e));
    list->remove_front();
    EXPECT_EQ(1, a.destroyed);
    list->remove_back();
    EXPECT_EQ(1, d.destroyed);
    EXPECT_EQ("BC", walk(list));
    list->remove_all();
    EXPECT_EQ(0u, list->count());
    // The list is empty by now, so this call and destroy() must not reach the elements again; the
    // counts of exactly 1 below prove it.
    list->remove_all();
    list->destroy();
    list = nullptr;
    for (Element *e : {&a, &b, &c, &d})
        EXPECT_EQ(1, e->destroyed) << e->name;
}

TEST_F(OwningListTest, DestroyReleasesRemainingElementsFrontFirst)
{
    std::string log;
    Element x('X', &log), y('Y', &log), z('Z', &log);
    for (Element *e : {&x, &y, &z})
        ASSERT_EQ(kLurOk, list->add_back(e));
    list->destroy();
    list = nullptr;
    // Front first gives X, Y, Z, and the capitals show that destroy was called, not release.
    EXPECT_EQ("XYZ", log);
}

TEST_F(OwningListTest, IteratorOnEmptyListAndAtTheEnd)
{
    // An empty list still gives a real iterator, which already stands at the end; advancing or
    // detaching there has no effect.
    ILurListIterator *it = list->create_iterator();
    ASSERT_NE(nullptr, it);
    EXPECT_EQ(nullptr, list->get_at(it));
    list->advance(it);
    EXPECT_EQ(nullptr, list->get_at(it));
    list->detach_at(it);
    list->release_iterator(it);

    ASSERT_EQ(kLurOk, list->add_back(&a));
    it = list->create_iterator();
    EXPECT_EQ(&a, list->get_at(it));
    list->advance(it);
    EXPECT_EQ(nullptr, list->get_at(it));
    // Advancing at the end stays at the end, so one step too many does not run off the list.
    list->advance(it);
    EXPECT_EQ(nullptr, list->get_at(it));
    list->detach_at(it);   // at the end: nothing
    EXPECT_EQ(1u, list->count());
    // rewind makes the same iterator usable again, from the first element.
    list->rewind(it);
    EXPECT_EQ(&a, list->get_at(it));
    list->release_iterator(it);

    // Null iterators are ignored everywhere.
    EXPECT_EQ(nullptr, list->get_at(nullptr));
    list->advance(nullptr);
    list->rewind(nullptr);
    list->detach_at(nullptr);
    list->release_iterator(nullptr);
    EXPECT_EQ(1u, list->count());
}

TEST_F(OwningListTest, DetachAtHandsTheElementOutDuringAWalk)
{
    for (Element *e : {&a, &b, &c})
        ASSERT_EQ(kLurOk, list->add_back(e));
    ILurListIterator *it = list->create_iterator();
    list->advance(it);
    ASSERT_EQ(&b, list->get_at(it));
    // Detaching b unlinks it without destroying it and moves the iterator on to c. A loop that
    // detaches must therefore not advance as well, or it would skip an element.
    list->detach_at(it);
    EXPECT_EQ(&c, list->get_at(it));
    EXPECT_EQ(0, b.destroyed);
    EXPECT_EQ(2u, list->count());
    list->detach_at(it);   // the last element
    EXPECT_EQ(nullptr, list->get_at(it));
    list->release_iterator(it);
    EXPECT_EQ("A", walk(list));
    list->destroy();
    list = nullptr;
    EXPECT_EQ(1, a.destroyed);
    EXPECT_EQ(0, b.destroyed);
    // Detached elements belong to the caller, so destroying the list touches a alone.
    EXPECT_EQ(0, c.destroyed);
}

TEST_F(OwningListTest, PolicyIsTheOwningOne)
{
    ILurElementPolicy<Element> *policy = list->get_policy();
    ASSERT_NE(nullptr, policy);
    // adopt returns the pointer to store, here the element itself and not a copy. Since a never
    // enters the list, TearDown does not destroy it a second time.
    EXPECT_EQ(&a, policy->adopt(&a));
    policy->release(&a);
    EXPECT_EQ(1, a.destroyed);
}

TEST(NonOwningListTest, LeavesElementsAlone)
{
    Element a('A'), b('B');
    ILurList<Element> *list = lur_create_list<Element, CLurNonOwningPolicy<Element>>();
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(kLurOk, list->add_back(&a));
    ASSERT_EQ(kLurOk, list->add_back(&b));
    list->remove_front();
    list->destroy();
    // The sum covers both ways of dropping an element: remove_front for a, and the end of the list
    // for b.
    EXPECT_EQ(0, a.destroyed + a.released + b.destroyed + b.released);
}

TEST(InPlaceListTest, DestructorReleasesRemainingElements)
{
    Element a('A'), b('B');
    {
        // Made as a local object without the factory. remove_back ends b, and the destructor ends
        // a, which is still in the list.
        CLurOwningList<Element> list;
        ASSERT_EQ(kLurOk, list.add_back(&a));
        ASSERT_EQ(kLurOk, list.add_back(&b));
        list.remove_back();
    }
    EXPECT_EQ(1, a.destroyed);
    EXPECT_EQ(1, b.destroyed);
}

// A policy that refuses every element.
struct RefusingPolicy final : ILurElementPolicy<Element> {
    // Null is how a policy refuses an element; the list then stores nothing and reports
    // kLurNoMemory.
    Element *adopt(Element *) override { return nullptr; }
    void release(Element *e) override { e->destroy(); }
};

TEST(RefusingPolicyListTest, RefusedElementStaysWithTheCaller)
{
    Element a('A');
    CLurList<Element, RefusingPolicy> list;
    EXPECT_EQ(kLurNoMemory, list.add_back(&a));
    EXPECT_EQ(kLurNoMemory, list.add_front(&a));
    EXPECT_EQ(0u, list.count());
    EXPECT_EQ(0, a.destroyed);
}

typedef CLurPtrVector<Element, CLurOwningPolicy<Element>> OwningVector;

TEST(CLurPtrVectorTest, AccessorsAndBounds)
{
    OwningVector v;
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(0u, v.size());
    // Reading from an empty vector gives null, and pop_back and clear accept it too, so callers
    // need not test for empty first.
    EXPECT_EQ(nullptr, v.at(0));
    EXPECT_EQ(nullptr, v.front());
    v.pop_back();
    v.clear();
    EXPECT_FALSE(v.push_back(nullptr));
    EXPECT_EQ(0u, v.size());

    std::vector<Element> elements;
    for (char n = 'A'; n < 'A' + 20; ++n)
        elements.emplace_back(n);
    // The vector stores addresses inside elements, so filling starts only when elements is
    // complete; a later emplace_back could move them and leave the stored pointers dangling.
    for (Element &e : elements)
        ASSERT_TRUE(v.push_back(&e));
    EXPECT_FALSE(v.empty());
    ASSERT_EQ(20u, v.size());
    EXPECT_EQ(&elements[0], v.front());
    EXPECT_EQ(&elements[19], v.at(19));
    EXPECT_EQ(nullptr, v.at(20));
    // The largest 32-bit index: a bounds test written as index + 1 would wrap to 0 and let it
    // through.
    EXPECT_EQ(nullptr, v.at(0xFFFFFFFFu));
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_EQ(elements[i].name, v.at(i)->name);
    v.clear();
    for (Element &e : elements)
        EXPECT_EQ(1, e.destroyed);
}

TEST(CLurPtrVectorTest, ReleasesLastFirstThroughThePolicy)
{
    std::string log;
    Element a('A', &log), b('B', &log), c('C', &log);
    {
        OwningVector v;
        for (Element *e : {&a, &b, &c})
            ASSERT_TRUE(v.push_back(e));
        // pop_back lets go of c at once; the end of the block then drops b before a, which
        // completes "CBA".
        v.pop_back();
        EXPECT_EQ("C", log);
        EXPECT_EQ(2u, v.size());
    }
    EXPECT_EQ("CBA", log);

    log.clear();
    Element x('X', &log), y('Y', &log);
    typedef CLurPtrVector<Element, CLurReleasingPolicy<Element>> ReleasingVector;
    ReleasingVector *v = new ReleasingVector();
    ASSERT_TRUE(v->push_back(&x));
    ASSERT_TRUE(v->push_back(&y));
    // The releasing policy calls release, which logs in lower case, and y was pushed last and so
    // goes first: "yx".
    v->destroy();
    EXPECT_EQ("yx", log);
    EXPECT_EQ(0, x.destroyed + y.destroyed);
    EXPECT_EQ(1, x.released);
    EXPECT_EQ(1, y.released);
}

} // namespace
