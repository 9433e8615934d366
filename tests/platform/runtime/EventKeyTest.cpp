/*
 * Checks that a typed key ties an event's name to the type of its payload, both when the event is
 * built and when it is read. Listeners read payloads back through the key; a read that disagrees
 * with the event in name or type throws EventPayloadError. Building an event with a mismatched
 * payload is ruled out at compile time, which the assertions at the end verify.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/EventKey.h"

using runtime::Event;
using runtime::EventKey;
using runtime::EventPayloadError;

namespace {

struct Scored {
    int score = 0;
};
constexpr EventKey<Scored> SCORED{"Test_SCORED"};
constexpr EventKey<std::string> NAMED{"Test_NAMED"};
constexpr EventKey<void> TICKED{"Test_TICKED"};

// Fixes the key and payload in its constructor, so a listener reads it through SCORED just like a
// plain event built from that key.
class ScoreEvent : public Event {
public:
    explicit ScoreEvent(int score) : Event(SCORED, Scored{score}) {}
};

}  // namespace

TEST(EventKey, AnEventBuiltFromAKeyReachesItsListenerAndReadsBackThroughIt) {
    runtime::EventDispatcher d;
    std::vector<int> scores;
    d.addEventListener(SCORED, [&](Event& e) { scores.push_back(e.payload(SCORED).score); });
    Event first(SCORED, Scored{7});
    d.dispatchEvent(first);
    ScoreEvent second(9);
    d.dispatchEvent(second);
    EXPECT_EQ(scores, (std::vector<int>{7, 9}));
    // A key compares equal to its plain name, and a void key builds an event with no payload.
    EXPECT_TRUE(std::string("Test_SCORED") == SCORED);
    EXPECT_EQ(Event(TICKED).type(), "Test_TICKED");
}

TEST(EventKey, ReadingThroughAnotherKeyOrTypeIsABrokenInvariant) {
    // Each row: an event, and a read of it that does not match how it was built.
    Event scored(SCORED, Scored{1});
    Event named(NAMED, std::string("x"));
    // Built from a bare name, this event has no key to check its payload, so the mismatch can only
    // show when it is read.
    Event untyped("Test_SCORED", false, false, std::string("not a score"));
    Event empty(TICKED);
    const EventKey<Scored> sameNameOtherRead{"Test_NAMED"};
    EXPECT_THROW(scored.payload(sameNameOtherRead), EventPayloadError);  // another name
    EXPECT_THROW(named.payload(sameNameOtherRead), EventPayloadError);   // the name's, another type
    EXPECT_THROW(untyped.payload(SCORED), EventPayloadError);            // the key's name, another type
    // The free function takes name and data separately and applies the same check; here the name
    // differs.
    EXPECT_THROW(runtime::payloadOf(SCORED, empty.type(), empty.data()), EventPayloadError);
    try {
        named.payload(sameNameOtherRead);
        FAIL();
    } catch (const EventPayloadError& e) {
        // The message must name the key, so that a failure can be traced to its event.
        EXPECT_NE(std::string(e.what()).find("Test_NAMED"), std::string::npos) << e.what();
    }
    // Key and payload both match here, but the object is a plain Event and not a ScoreEvent, so
    // the cast is refused.
    EXPECT_THROW(runtime::eventAs<ScoreEvent>(scored), EventPayloadError);
    ScoreEvent typed(3);
    EXPECT_EQ(runtime::eventAs<ScoreEvent>(typed).payload(SCORED).score, 3);
}

// Building an event with the wrong payload for its key does not compile.
template <typename Key, typename Payload, typename = void>
struct Builds : std::false_type {};
// Chosen only when constructing an Event from these two arguments is well formed; otherwise
// substitution fails quietly and the false primary template applies. That turns a compile error
// into a value that can be asserted.
template <typename Key, typename Payload>
struct Builds<Key, Payload, std::void_t<decltype(Event(std::declval<Key>(), std::declval<Payload>()))>>
    : std::true_type {};
static_assert(Builds<const EventKey<Scored>&, Scored>::value);
static_assert(!Builds<const EventKey<Scored>&, std::string>::value);
static_assert(!Builds<const EventKey<void>&, Scored>::value);
// A key that has a payload type cannot build an event without one.
static_assert(!std::is_constructible_v<Event, const EventKey<Scored>&>);
