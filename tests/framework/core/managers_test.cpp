// Managers, mediators and events: delivery order, depth-first nesting, and the misuse messages.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "framework/core/BaseAppManager.h"
#include "framework/core/BaseManager.h"
#include "framework/core/BaseMediator.h"
#include "framework/core/ClassName.h"
#include "tests/support/test_engine.h"

namespace {

using engine::CaptureSink;
using tq::vorn::framework::core::BaseEventArgs;
using tq::vorn::framework::core::BaseManager;
using tq::vorn::framework::core::BaseMediator;
using tq::vorn::framework::core::ClassNameOf;
using tq::vorn::framework::core::IReceivable;
using Journal = std::vector<std::string>;

// The events carry no data: the journal and the reactions tell them apart by their dynamic class
// alone.
struct Ping : BaseEventArgs {};
struct Pong : BaseEventArgs {};

// A manager that writes "<name>:<event class>" for every event it gets, then runs its reaction.
class Recorder : public BaseManager {
 public:
  // The journal is shared by reference, so entries of all recorders in a test land in one list, in
  // delivery order.
  Recorder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Receive(const BaseEventArgs& e) override {
    // Written before the reaction runs, so whatever the reaction sends is journalled after the
    // event that caused it.
    journal_.push_back(name_ + ":" + ClassNameOf(e));
    if (reaction) reaction(e);
  }
  // Counts the registered children, which shows whether a refused injection still left an entry
  // behind.
  std::size_t childCount() const { return receivables.size(); }
  std::function<void(const BaseEventArgs&)> reaction;

 private:
  Journal& journal_;
  std::string name_;
};

// Log messages name the class of the manager, not its scene object, so parent and child need
// classes of their own.
class Parent final : public Recorder {
  using Recorder::Recorder;
};
class Child final : public Recorder {
  using Recorder::Recorder;
};

// A receivable that is not a scene object.
class PlainReceiver final : public IReceivable {
 public:
  // Journals in the same format as Recorder, so its entries can be compared in the same list.
  PlainReceiver(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Receive(const BaseEventArgs& e) override { journal_.push_back(name_ + ":" + ClassNameOf(e)); }

 private:
  Journal& journal_;
  std::string name_;
};

// GoogleTest builds a new fixture for each test, so the journal and the captured log start empty.
struct ManagersTest : ::testing::Test {
  testing_support::TestEngine t;
  CaptureSink log;
  Journal journal;

  template <class T = Recorder>
  T& make(const std::string& name) {
    // The name serves twice, for the scene object and as the journal prefix. T needs a constructor
    // taking the journal and a name.
    return t.scene().createObject(name).addComponent<T>(journal, name);
  }
};

TEST_F(ManagersTest, MediatorDeliversInRegistrationOrderToAllButTheSender) {
  Recorder& a = make("A");
  Recorder& b = make("B");
  Recorder& c = make("C");
  Recorder& d = make("D");
  auto mediator = std::make_shared<BaseMediator>();
  a.InjectMediator(mediator);
  b.InjectMediator(mediator);
  c.InjectMediator(mediator);
  mediator->Add(&b);  // a second registration is silent and changes nothing

  // B is the sender and is left out, and its double registration gives neither A nor C a second
  // copy.
  b.Broadcast(Ping{});
  EXPECT_EQ(journal, (Journal{"A:Ping", "C:Ping"}));

  journal.clear();
  // D never joined the mediator, so all three members receive the event.
  mediator->Broadcast(&d, Ping{});  // a sender outside the group excludes nobody
  EXPECT_EQ(journal, (Journal{"A:Ping", "B:Ping", "C:Ping"}));
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(ManagersTest, DownwardGoesToChildrenInOrderAndUpwardToTheParent) {
  Recorder& parent = make("P");
  Recorder& first = make("C1");
  Recorder& second = make("C2");
  PlainReceiver plain(journal, "Plain");

  parent.BroadcastDownward(Ping{});  // no children: nothing, and nothing logged
  EXPECT_TRUE(journal.empty());

  // InjectManager also enters the child in the parent's list, so no separate Add is needed, and
  // the order of injection becomes the order of delivery.
  first.InjectManager(&parent);
  second.InjectManager(&parent);
  parent.Add(&plain);
  parent.BroadcastDownward(Ping{});
  EXPECT_EQ(journal, (Journal{"C1:Ping", "C2:Ping", "Plain:Ping"}));

  journal.clear();
  // Only the parent hears this: the sibling C1 and the plain receiver get nothing.
  second.BroadcastUpward(Pong{});
  EXPECT_EQ(journal, (Journal{"P:Pong"}));
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(ManagersTest, NestedSendsAreDeliveredDepthFirst) {
  Recorder& a = make("A");
  Recorder& b = make("B");
  Recorder& c = make("C");
  Recorder& child = make("Child");
  auto mediator = std::make_shared<BaseMediator>();
  for (Recorder* m : {&a, &b, &c}) m->InjectMediator(mediator);
  child.InjectManager(&b);
  // B, on Ping, sends Pong down to its child and across to A and C before Ping goes on to C.
  b.reaction = [&](const BaseEventArgs& e) {
    // Limits the reaction to Ping, so a Pong would never set off another round of sends.
    if (dynamic_cast<const Ping*>(&e)) {
      b.BroadcastDownward(Pong{});
      b.Broadcast(Pong{});
    }
  };

  mediator->Broadcast(nullptr, Ping{});
  // A gets Ping first. B gets it next and, still inside its Receive, sends Pong to Child, A and C.
  // Only when B returns does the outer walk go on to C with Ping, so C sees Pong before Ping.
  EXPECT_EQ(journal, (Journal{"A:Ping", "B:Ping", "Child:Pong", "A:Pong", "C:Pong", "C:Ping"}));
}

TEST_F(ManagersTest, SecondParentIsRefusedWithAnErrorNamingTheChild) {
  Parent& parent = make<Parent>("P");
  Parent& other = make<Parent>("Q");
  Child& child = make<Child>("C");

  child.InjectManager(&parent);
  // Even the same parent is refused the second time, so this call gives the first error and the
  // other parent gives the second.
  child.InjectManager(&parent);
  child.InjectManager(&other);
  EXPECT_EQ(log.errors(), (std::vector<std::string>{"[_manager] already added to [Child]",
                                                    "[_manager] already added to [Child]"}));
  EXPECT_EQ(parent.childCount(), 1u);
  EXPECT_EQ(other.childCount(), 0u);

  journal.clear();
  // The refusals left the first link intact, so the event still goes to P and not to Q.
  child.BroadcastUpward(Ping{});
  EXPECT_EQ(journal, (Journal{"P:Ping"}));
}

TEST_F(ManagersTest, SameChildAddedTwiceIsAnErrorNamingTheParent) {
  Parent& parent = make<Parent>("P");
  Child& child = make<Child>("C");
  // Calling Add directly makes the parent's list detect the duplicate, so the message names
  // Parent; through InjectManager it names Child.
  parent.Add(&child);
  parent.Add(&child);
  EXPECT_EQ(log.errors(), (std::vector<std::string>{"[receivables] already added to [Parent]"}));

  parent.BroadcastDownward(Ping{});
  // One entry shows that the duplicate was not stored; a second copy in the list would deliver
  // Ping twice.
  EXPECT_EQ(journal, (Journal{"C:Ping"}));
}

TEST_F(ManagersTest, SecondMediatorIsRefusedAndNotJoined) {
  Child& child = make<Child>("C");
  Recorder& other = make("O");
  auto first = std::make_shared<BaseMediator>();
  auto second = std::make_shared<BaseMediator>();
  child.InjectMediator(first);
  child.InjectMediator(second);
  EXPECT_EQ(log.errors(), (std::vector<std::string>{"[_mediator] already added to [Child]"}));

  // O joins the second mediator and sends through it. As a sender is skipped, an empty journal
  // proves that the refused child is not a member.
  other.InjectMediator(second);
  other.Broadcast(Ping{});
  EXPECT_TRUE(journal.empty());
}

TEST_F(ManagersTest, BroadcastWithoutMediatorWarnsAndDropsTheEvent) {
  Child& child = make<Child>("C");
  Recorder& parent = make("P");
  // A parent is no substitute for a mediator: the sideways send below still finds no group, and P
  // receives nothing.
  child.InjectManager(&parent);
  child.Broadcast(Ping{});
  EXPECT_EQ(log.warnings(), (std::vector<std::string>{"No _mediator found for Child"}));
  EXPECT_TRUE(log.errors().empty());
  EXPECT_TRUE(journal.empty());
}

TEST_F(ManagersTest, UpwardWithoutParentIsAnErrorAndDropsTheEvent) {
  Child& child = make<Child>("C");
  child.BroadcastUpward(Ping{});
  ASSERT_EQ(log.errors().size(), 1u);
  // Looks for a part of the message only, so the text around it may change without breaking the
  // test.
  EXPECT_NE(log.errors()[0].find("No _manager found for [Child]"), std::string::npos);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ManagersTest, DestroyedMembersAreSkippedAndADestroyedParentCanBeReplaced) {
  Parent& parent = make<Parent>("P");
  Parent& replacement = make<Parent>("R");
  Child& child = make<Child>("C");
  Recorder& sibling = make("S");
  Recorder& gone = make("Gone");
  auto mediator = std::make_shared<BaseMediator>();
  gone.InjectMediator(mediator);
  sibling.InjectMediator(mediator);
  child.InjectManager(&parent);
  // Gone now belongs to two lists, the mediator's and the replacement's, and stands first in both.
  // Each walk must therefore pass a destroyed member before it reaches a living one.
  gone.InjectManager(&replacement);

  parent.sceneObject().destroy();
  gone.sceneObject().destroy();
  // The frame lets the destruction finish before the links are used again.
  t.frame();

  // With a living parent this call would be refused as already added.
  child.InjectManager(&replacement);  // the old parent no longer exists
  EXPECT_TRUE(log.errors().empty());
  mediator->Broadcast(nullptr, Ping{});
  replacement.BroadcastDownward(Pong{});
  EXPECT_EQ(journal, (Journal{"S:Ping", "C:Pong"}));
  EXPECT_EQ(log.errors().size(), 2u);  // one skipped mediator member, one skipped child
}

TEST_F(ManagersTest, AFailureInAReceiverEndsTheWalkAndReachesTheSender) {
  Recorder& a = make("A");
  Recorder& b = make("B");
  Recorder& c = make("C");
  auto mediator = std::make_shared<BaseMediator>();
  for (Recorder* m : {&a, &b, &c}) m->InjectMediator(mediator);
  b.reaction = [](const BaseEventArgs&) { throw std::runtime_error("boom"); };
  // A is the sender and is skipped, B journals Ping and throws, and the exception leaves through
  // Broadcast before C is reached.
  EXPECT_THROW(a.Broadcast(Ping{}), std::runtime_error);
  EXPECT_EQ(journal, (Journal{"B:Ping"}));
}

TEST_F(ManagersTest, NullInjectionsAreRefusedWithAnError) {
  Child& child = make<Child>("C");
  child.InjectManager(nullptr);
  child.InjectMediator(nullptr);
  child.Add(nullptr);
  // Each null is refused separately, with one error per call.
  EXPECT_EQ(log.errors().size(), 3u);
  child.Broadcast(Ping{});  // still no mediator
  // The refused null left the child without a mediator, so sending gives the usual warning instead
  // of using a null pointer.
  EXPECT_EQ(log.warnings(), (std::vector<std::string>{"No _mediator found for Child"}));
}

class AppBase final : public tq::vorn::framework::app::BaseAppManager {
 public:
  void Receive(const BaseEventArgs&) override {}
};

TEST_F(ManagersTest, AppManagerBaseSetsTheTargetFrameRateAtCreation) {
  // Makes sure the rate is not 60 beforehand; otherwise the check after creation would prove
  // nothing.
  ASSERT_NE(t.engine.time().targetFrameRate(), 60);
  t.scene().createObject("App").addComponent<AppBase>();
  EXPECT_EQ(t.engine.time().targetFrameRate(), 60);
}

namespace outer::inner {
// A template inside two named namespaces, itself within the unnamed one, so several levels have to
// be dropped from its name.
template <class T>
struct Holder {};
}  // namespace outer::inner

TEST(ClassName, IsTheShortNameWithoutNamespaces) {
  EXPECT_EQ(ClassNameOf(Ping{}), "Ping");
  EXPECT_EQ(tq::vorn::framework::core::ShortClassName(typeid(BaseMediator)), "BaseMediator");
  // Namespaces inside template arguments are kept; only the class's own are dropped.
  EXPECT_EQ(tq::vorn::framework::core::ShortClassName(typeid(outer::inner::Holder<int>)), "Holder<int>");
}

}  // namespace
