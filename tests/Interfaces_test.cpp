#include <Gui/Interfaces/IPlaybackControlPanelEventObserver.h>
#include <Gui/Interfaces/IPlaylistEventObserver.h>
#include <Gui/Interfaces/ISettingsWidget.h>
#include <Gui/Interfaces/ISettingsWidgetFormat.h>
#include <Gui/Interfaces/ISettingsWidgetFormatNotificationSink.h>
#include <Gui/Interfaces/ISettingsWidgetNotificationSink.h>
#include <Gui/Interfaces/IUiHelper.h>
#include <Gui/Interfaces/IUiHelperFormat.h>
#include <Quillon/IRefCountable.h>
#include <Quillon/Testing/RefCountableProbe.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

using Quillon::IRefCountable;
using Quillon::PropertyTypes;
using Quillon::Core::Property;
using Quillon::Testing::RefCountableAssignments;
using namespace Quillon::Gui;

namespace {

// ---- What the types themselves show ----------------------------------------

// Downcasting from a virtual base is ill-formed, so this tells a virtual base
// from a plain one.
template <class Derived, class Base>
concept HasVirtualBase = std::is_base_of_v<Base, Derived> && std::is_convertible_v<Derived*, Base*> &&
    !requires(Base * base)
{
    // The concept holds when this cast does not compile. The two conditions before it rule out
    // other causes of failure, such as an unrelated or ambiguous base.
    static_cast<Derived*>(base);
};

// Checked from outside the class, so a protected or private destructor makes this false even
// though the class has a virtual one.
template <class T>
concept DeletableThroughItself = requires(T* p)
{
    delete p;
};

// The cast picks the overload with exactly this signature, so an assignment that returns void or
// takes its argument by value does not satisfy it.
template <class T>
concept AssignsByCopy = requires
{
    static_cast<T& (T::*)(const T&)>(&T::operator=);
};
// Where this is false, an rvalue on the right side falls back to the copy assignment, which the
// "from a temporary" check below relies on.
template <class T>
concept DeclaresMoveAssignment = requires
{
    static_cast<T& (T::*)(T &&)>(&T::operator=);
};

template <class T>
constexpr bool kCopyAssignmentReturnsSelf = std::is_same_v<decltype(std::declval<T&>() = std::declval<const T&>()), T&>;

// Classes of the same shape with nothing but their vtable pointers.
struct RefCountedShape : virtual IRefCountable {
    virtual void Operation() = 0;
};
// Repeats the virtual step from one counted interface to the next, as between ISettingsWidget and
// ISettingsWidgetFormat. Comparing sizes with such a shape avoids fixed numbers, which would
// depend on the platform's object layout.
struct ExtendedShape : virtual RefCountedShape {
    virtual void ExtendedOperation() = 0;
};
// The shape of an interface outside the reference counting: one virtual destructor and no bases.
struct PlainShape {
    virtual ~PlainShape() = default;
};

// The traits used here do not need an accessible destructor, so the condition also holds for
// interfaces that cannot be deleted through themselves.
template <class T>
constexpr bool kIsInterface = std::is_abstract_v<T>&& std::is_polymorphic_v<T>&& std::has_virtual_destructor_v<T>&&
                                  std::is_copy_assignable_v<T>&& kCopyAssignmentReturnsSelf<T>&& AssignsByCopy<T> &&
                              !DeclaresMoveAssignment<T>;

static_assert(kIsInterface<ISettingsWidget>);
static_assert(kIsInterface<ISettingsWidgetFormat>);
static_assert(kIsInterface<ISettingsWidgetNotificationSink>);
static_assert(kIsInterface<ISettingsWidgetFormatNotificationSink>);
static_assert(kIsInterface<IUiHelper>);
static_assert(kIsInterface<IUiHelperFormat>);
static_assert(kIsInterface<IPlaylistEventObserver>);
static_assert(kIsInterface<IPlaybackControlPanelEventObserver>);

// The reference-counted ones share one IRefCountable, taken virtually.
static_assert(HasVirtualBase<ISettingsWidget, IRefCountable>);
static_assert(HasVirtualBase<ISettingsWidgetFormat, ISettingsWidget>);
static_assert(HasVirtualBase<ISettingsWidgetFormat, IRefCountable>);
static_assert(HasVirtualBase<IUiHelper, IRefCountable>);
static_assert(HasVirtualBase<IUiHelperFormat, IRefCountable>);
// Neither helper interface brings in the other, so an object offering both has to list both, as
// TestEverything does.
static_assert(!std::is_base_of_v<IUiHelper, IUiHelperFormat> && !std::is_base_of_v<IUiHelperFormat, IUiHelper>);
static_assert(!std::is_base_of_v<IRefCountable, ISettingsWidgetNotificationSink>);
static_assert(!std::is_base_of_v<IRefCountable, ISettingsWidgetFormatNotificationSink>);
static_assert(!std::is_base_of_v<IRefCountable, IPlaylistEventObserver>);
static_assert(!std::is_base_of_v<IRefCountable, IPlaybackControlPanelEventObserver>);

// No data besides the vtable pointers.
static_assert(sizeof(ISettingsWidget) == sizeof(RefCountedShape));
static_assert(sizeof(ISettingsWidgetFormat) == sizeof(ExtendedShape));
static_assert(sizeof(IUiHelper) == sizeof(RefCountedShape));
static_assert(sizeof(IUiHelperFormat) == sizeof(RefCountedShape));
static_assert(sizeof(ISettingsWidgetNotificationSink) == sizeof(PlainShape));
static_assert(sizeof(ISettingsWidgetFormatNotificationSink) == sizeof(PlainShape));
static_assert(sizeof(IPlaylistEventObserver) == sizeof(PlainShape));
static_assert(sizeof(IPlaybackControlPanelEventObserver) == sizeof(PlainShape));

// Who may end an object's life through the interface.
static_assert(!DeletableThroughItself<ISettingsWidget> && !std::is_destructible_v<ISettingsWidget>);
static_assert(!DeletableThroughItself<ISettingsWidgetFormat> && !std::is_destructible_v<ISettingsWidgetFormat>);
static_assert(!DeletableThroughItself<IUiHelper> && !std::is_destructible_v<IUiHelper>);
static_assert(!DeletableThroughItself<IUiHelperFormat> && !std::is_destructible_v<IUiHelperFormat>);
// Not reference-counted and not deletable either: whoever owns such an observer has to end it
// through another type, such as its concrete class. This is why it is absent from DeletableCases.
static_assert(!DeletableThroughItself<IPlaylistEventObserver> && !std::is_destructible_v<IPlaylistEventObserver>);
static_assert(DeletableThroughItself<ISettingsWidgetNotificationSink>);
static_assert(DeletableThroughItself<ISettingsWidgetFormatNotificationSink>);
static_assert(DeletableThroughItself<IPlaybackControlPanelEventObserver>);

// ---- Small implementations ---------------------------------------------------

// Sets a flag when the object that holds it is destroyed; copies do not take
// the flag along.
class DestructionFlag {
public:
    // Null means that nobody is watching. Otherwise the bool must outlive the object holding the
    // flag, because the destructor writes to it.
    explicit DestructionFlag(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    // If the pointer were copied, the end of a copy would be reported as the end of the original.
    DestructionFlag(const DestructionFlag&) : destroyed_(nullptr) {}
    // The target keeps its own pointer: assigning contents does not change whose destruction is
    // being watched.
    DestructionFlag& operator=(const DestructionFlag&) { return *this; }
    ~DestructionFlag()
    {
        if (destroyed_ != nullptr)
            *destroyed_ = true;
    }

private:
    bool* destroyed_;
};

// The count lives in the implementation; assignment assigns each interface
// once and leaves the count alone.
template <class... Interfaces>
class RefCounted : public Interfaces... {
public:
    RefCounted() = default;
    // Copies the interfaces but not the count, so a new object starts with its own single
    // reference through the initializer of count_.
    RefCounted(const RefCounted& other) : Interfaces(other)... {}
    // A defaulted assignment would also copy count_, and the target would then be destroyed too
    // early or not at all, since its references have nothing to do with those of the source.
    RefCounted& operator=(const RefCounted& other)
    {
        (Interfaces::operator=(other), ...);
        return *this;
    }

    long AddRef() const override { return ++count_; }
    // Deletes the object when the count reaches 0, so an object ended this way must have been
    // created with new. The virtual destructor makes the delete reach the outermost class.
    long Release() const override
    {
        // Kept in a local because count_ no longer exists once the object has deleted itself,
        // while the result is still to be returned.
        const long left = --count_;
        if (left == 0)
            delete this;
        return left;
    }
    long GetRefCount() const override { return count_; }

private:
    // Begins at 1 for the creator's reference, so a fresh object ends at its first Release unless
    // AddRef came before. It is mutable because AddRef and Release are const.
    mutable long count_ = 1;
};

// Stubs the widget operations with fixed results, as the tests never look at them. Taking the base
// as a parameter lets the same layer sit on ISettingsWidget or on anything derived from it.
template <class Base>
class WidgetOps : public Base {
public:
    void SetDescription(const std::string&, const std::string&) override {}
    std::string GetDescription(const std::string&) const override { return {}; }
    void SetValue(const Property&) override {}
    Property GetValue() const override { return {}; }
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return true; }
    void SetVisible(bool) override {}
    bool IsVisible() const override { return true; }
    int GetPreferredHeight() const override { return 0; }
    void SetNotificationSink(ISettingsWidgetNotificationSink*) override {}
};

// Adds the format operations on top of WidgetOps, so one layer makes up everything
// ISettingsWidgetFormat needs apart from the counting.
template <class Base>
class WidgetFormatOps : public WidgetOps<Base> {
public:
    void SetFormatId(const std::string&) override {}
    std::string GetFormatId() const override { return {}; }
    void SetFormatNotificationSink(ISettingsWidgetFormatNotificationSink*) override {}
};

template <class Base>
class UiHelperOps : public Base {
public:
    int ShowMessage(const std::string&, const std::string&, int) override { return 0; }
    std::string BrowseForFile(const std::string&, const std::string&, bool) override { return {}; }
    std::string GetLocalizedText(const std::string&) const override { return {}; }
};

// Separate from UiHelperOps because the two helper interfaces are unrelated; TestEverything stacks
// both layers.
template <class Base>
class UiHelperFormatOps : public Base {
public:
    std::string FormatParameterValue(const std::string&, const Property&) const override { return {}; }
    Property ParseParameterValue(const std::string&, const std::string&, PropertyTypes) const override { return {}; }
};

// The interfaces implement none of IRefCountable's operations.
static_assert(std::is_abstract_v<WidgetFormatOps<ISettingsWidgetFormat>>);
// The same layers become concrete once RefCounted lies beneath them, so the counting operations
// are what remains pure here.
static_assert(std::is_abstract_v<UiHelperOps<IUiHelper>>);
static_assert(std::is_abstract_v<UiHelperFormatOps<IUiHelperFormat>>);

// A complete object over one of the operation layers above.
template <class Base>
class Implementation final : public Base {
public:
    explicit Implementation(bool* destroyed = nullptr) : flag_(destroyed) {}

private:
    DestructionFlag flag_;
};

using TestWidget = Implementation<WidgetOps<RefCounted<ISettingsWidget>>>;
using TestWidgetFormat = Implementation<WidgetFormatOps<RefCounted<ISettingsWidgetFormat>>>;
using TestUiHelper = Implementation<UiHelperOps<RefCounted<IUiHelper>>>;
using TestUiHelperFormat = Implementation<UiHelperFormatOps<RefCounted<IUiHelperFormat>>>;
// One object behind every reference-counted interface.
using TestEverything = Implementation<
    UiHelperFormatOps<UiHelperOps<WidgetFormatOps<RefCounted<ISettingsWidgetFormat, IUiHelper, IUiHelperFormat>>>>>;

// Has no count: its owner deletes it, directly or through the interface.
class TestWidgetSink final : public ISettingsWidgetNotificationSink {
public:
    explicit TestWidgetSink(bool* destroyed = nullptr) : flag_(destroyed) {}
    void OnValueChanged(const std::string&, const Property&) override {}

private:
    DestructionFlag flag_;
};

class TestFormatSink final : public ISettingsWidgetFormatNotificationSink {
public:
    explicit TestFormatSink(bool* destroyed = nullptr) : flag_(destroyed) {}
    void OnFormatChanged(const std::string&) override {}

private:
    DestructionFlag flag_;
};

// Its implicit destructor is public although the interface's is not accessible, so the assignment
// test can still keep these observers as local variables.
class TestPlaylistObserver final : public IPlaylistEventObserver {
public:
    explicit TestPlaylistObserver(bool* destroyed = nullptr) : flag_(destroyed) {}
    void OnItemsInserted(int, int) override {}
    void OnItemsRemoved(int, int) override {}
    void OnItemMoved(int, int) override {}
    void OnItemChanged(int) override {}
    void OnCleared() override {}
    void OnSorted() override {}
    void OnSelectionChanged() override {}
    void OnCurrentItemChanged(int) override {}
    void OnBeginUpdate() override {}
    void OnEndUpdate() override {}

private:
    DestructionFlag flag_;
};

class TestPanelObserver final : public IPlaybackControlPanelEventObserver {
public:
    explicit TestPanelObserver(bool* destroyed = nullptr) : flag_(destroyed) {}
    void OnPlay() override {}
    void OnPause() override {}
    void OnStop() override {}
    void OnNext() override {}
    void OnPrevious() override {}
    void OnSeek(std::int64_t) override {}
    void OnVolumeChanged(int) override {}
    void OnMuteChanged(bool) override {}
    void OnRepeatModeChanged(int) override {}

private:
    DestructionFlag flag_;
};

// ---- Assignment ---------------------------------------------------------------

template <class InterfaceT, class ImplementationT, std::uint64_t BaseAssignments>
struct AssignmentCase {
    using Interface = InterfaceT;
    using Implementation = ImplementationT;
    // How many times one assignment must reach IRefCountable: 1 for the counted interfaces, 0 for
    // those that do not derive from it.
    static constexpr std::uint64_t kBaseAssignments = BaseAssignments;
};

} // namespace

// The cases are named at global scope: the test names carry these names.
struct Widget : AssignmentCase<ISettingsWidget, TestWidget, 1> {};
// Uses the format implementation through its base interface. Assigning whole objects still passes
// through ISettingsWidgetFormat, and the two interface levels together must reach the shared base
// just once.
struct FormatWidgetAsWidget : AssignmentCase<ISettingsWidget, TestWidgetFormat, 1> {};
struct FormatWidget : AssignmentCase<ISettingsWidgetFormat, TestWidgetFormat, 1> {};
struct UiHelper : AssignmentCase<IUiHelper, TestUiHelper, 1> {};
struct UiHelperFormat : AssignmentCase<IUiHelperFormat, TestUiHelperFormat, 1> {};
struct WidgetSink : AssignmentCase<ISettingsWidgetNotificationSink, TestWidgetSink, 0> {};
struct FormatSink : AssignmentCase<ISettingsWidgetFormatNotificationSink, TestFormatSink, 0> {};
struct PlaylistObserver : AssignmentCase<IPlaylistEventObserver, TestPlaylistObserver, 0> {};
struct PanelObserver : AssignmentCase<IPlaybackControlPanelEventObserver, TestPanelObserver, 0> {};

namespace {

// Empty fixture: what varies is in the case type, which the test body sees as TypeParam.
template <class Case>
class InterfaceAssignment : public testing::Test {
};

using AssignmentCases = testing::Types<Widget, FormatWidgetAsWidget, FormatWidget, UiHelper, UiHelperFormat, WidgetSink,
                                       FormatSink, PlaylistObserver, PanelObserver>;
TYPED_TEST_SUITE(InterfaceAssignment, AssignmentCases);

// Assigns the shared base once and returns the left side.
TYPED_TEST(InterfaceAssignment, AssignsTheBaseOnce)
{
    using Interface = typename TypeParam::Interface;
    // Local objects work here because nothing calls Release on them, so the count never reaches
    // the point of deleting a stack object.
    typename TypeParam::Implementation left;
    const typename TypeParam::Implementation right;

    Interface& target = left;
    const Interface& source = right;
    // The probe's counter keeps running from one case to the next, so only the difference across a
    // single assignment is meaningful.
    std::uint64_t before = RefCountableAssignments();
    Interface& result = (target = source);
    EXPECT_EQ(RefCountableAssignments() - before, TypeParam::kBaseAssignments) << "through the interface";
    EXPECT_EQ(&result, &target);

    // The implementation's own assignment reaches the base through the
    // interface's and must not add a second call.
    before = RefCountableAssignments();
    // Runs the implicit assignments of the outer layers down to RefCounted, or straight to the
    // interface for the sinks and observers.
    auto& whole = (left = right);
    EXPECT_EQ(RefCountableAssignments() - before, TypeParam::kBaseAssignments) << "through the implementation";
    EXPECT_EQ(&whole, &left);

    // Assigning from a temporary copies as well.
    before = RefCountableAssignments();
    // The result refers to the target and not to the temporary, so it stays valid after the
    // temporary has ended with this statement.
    Interface& fromTemporary = (target = typename TypeParam::Implementation());
    EXPECT_EQ(RefCountableAssignments() - before, TypeParam::kBaseAssignments) << "from a temporary";
    EXPECT_EQ(&fromTemporary, &target);
}

// ---- Lifetime -----------------------------------------------------------------

template <class Case>
class ReferenceCountedLifetime : public testing::Test {
};
using ReferenceCountedImplementations = testing::Types<Widget, FormatWidget, UiHelper, UiHelperFormat>;
// FormatWidgetAsWidget is left out because it has the same implementation as FormatWidget, and
// this test uses only the implementation type.
TYPED_TEST_SUITE(ReferenceCountedLifetime, ReferenceCountedImplementations);

// Ending the object through IRefCountable destroys all of it.
TYPED_TEST(ReferenceCountedLifetime, EndsThroughTheBase)
{
    using Object = typename TypeParam::Implementation;
    bool destroyed = false;
    IRefCountable* object = new Object(&destroyed);
    // The count goes from 1 to 2 here, back to 1 with the first Release, and to 0 with the second,
    // which destroys the object.
    object->AddRef();
    EXPECT_EQ(object->Release(), 1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_TRUE(destroyed);

    destroyed = false;
    // Goes around the count, which is still 1: IRefCountable itself can be deleted through, unlike
    // the counted interfaces derived from it.
    delete static_cast<IRefCountable*>(new Object(&destroyed));
    EXPECT_TRUE(destroyed);
}

template <class Case>
class DeletableLifetime : public testing::Test {
};
using DeletableCases = testing::Types<WidgetSink, FormatSink, PanelObserver>;
TYPED_TEST_SUITE(DeletableLifetime, DeletableCases);

// Deleting through the interface destroys all of it.
TYPED_TEST(DeletableLifetime, DeletesThroughTheInterface)
{
    bool destroyed = false;
    // The unique_ptr deletes through the interface type, so this compiles only for interfaces with
    // an accessible destructor.
    std::unique_ptr<typename TypeParam::Interface> object(new typename TypeParam::Implementation(&destroyed));
    object.reset();
    EXPECT_TRUE(destroyed);
}

TEST(ReferenceCountedInterfaces, AnObjectImplementingAllOfThemHasOneCount)
{
    bool destroyed = false;
    // Held by reference and not by an owning pointer, because the last Release deletes the object
    // and a second delete would follow.
    auto& everything = *new TestEverything(&destroyed);
    // This conversion is unambiguous only because the three interfaces share one virtual
    // IRefCountable. The equal addresses below confirm that each path arrives at the same
    // subobject.
    const IRefCountable* const base = &static_cast<IRefCountable&>(everything);
    EXPECT_EQ(&static_cast<IRefCountable&>(static_cast<ISettingsWidget&>(everything)), base);
    EXPECT_EQ(&static_cast<IRefCountable&>(static_cast<ISettingsWidgetFormat&>(everything)), base);
    EXPECT_EQ(&static_cast<IRefCountable&>(static_cast<IUiHelper&>(everything)), base);
    EXPECT_EQ(&static_cast<IRefCountable&>(static_cast<IUiHelperFormat&>(everything)), base);

    // A reference taken through one interface counts for the others: 1 becomes 2 here, the release
    // through IUiHelperFormat leaves 1, and the one through ISettingsWidget ends the object. After
    // that only the flag may be read.
    static_cast<IUiHelper&>(everything).AddRef();
    EXPECT_EQ(static_cast<ISettingsWidgetFormat&>(everything).GetRefCount(), 2);
    EXPECT_EQ(static_cast<IUiHelperFormat&>(everything).Release(), 1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(static_cast<ISettingsWidget&>(everything).Release(), 0);
    EXPECT_TRUE(destroyed);
}

} // namespace
