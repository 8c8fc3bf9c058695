// The scene player's state in the harness's dumps: the step machine, the portrait,
// and the active actors and balloons field by field.
#include "frontend/event_script.h"
#include "tools/harness/dump.h"

namespace {

// Writes the scene player's state: WriteEventDump puts the single values into the open object,
// then has WriteActors and WriteBalloons add one array each. Both arrays hold only active slots,
// each with its slot number, and nothing here changes the scene.
void WriteActors(JsonOut& out)
{
    JsonBeginArray(out, "EventActors");
    for (int slot = 0; slot < EVENT_ACTOR_COUNT; slot++) {
        const EventActor& a = EventActors[slot];
        // Any nonzero value counts as active. Skipping slots shifts the positions in the array, so
        // the slot number written below is what identifies an actor.
        if (!a.active) continue;
        JsonBeginObject(out);
        JsonInt(out, "slot", slot);
// The macro turns the member's name into the JSON key, so key and value cannot drift apart.
// Renaming a member therefore also renames its key in the dump.
#define ACTOR_FIELD(name) JsonInt(out, #name, a.name)
        ACTOR_FIELD(active);
        ACTOR_FIELD(x);
        ACTOR_FIELD(y);
        ACTOR_FIELD(currentAnimation);
        ACTOR_FIELD(idleAnimation);
        ACTOR_FIELD(movingAnimation);
        ACTOR_FIELD(frame);
        ACTOR_FIELD(frameWait);
        ACTOR_FIELD(mirrored);
        ACTOR_FIELD(direction);
        ACTOR_FIELD(speed);
        ACTOR_FIELD(moveFramesLeft);
        ACTOR_FIELD(jumping);
        ACTOR_FIELD(landingY);
        ACTOR_FIELD(gravityTick);
        ACTOR_FIELD(verticalSpeed);
#undef ACTOR_FIELD
        JsonEndObject(out);
    }
    JsonEndArray(out);
}

void WriteBalloons(JsonOut& out)
{
    JsonBeginArray(out, "EventBalloons");
    for (int slot = 0; slot < EVENT_BALLOON_COUNT; slot++) {
        const EventBalloon& b = EventBalloons[slot];
        // Same rule as for the actors: if only slot 2 is active, the array has one element with
        // slot 2.
        if (!b.active) continue;
        JsonBeginObject(out);
        JsonInt(out, "slot", slot);
#define BALLOON_FIELD(name) JsonInt(out, #name, b.name)
        BALLOON_FIELD(active);
        BALLOON_FIELD(actorSlot);
        BALLOON_FIELD(animation);
        BALLOON_FIELD(frame);
        BALLOON_FIELD(frameWait);
        BALLOON_FIELD(dx);
        BALLOON_FIELD(dy);
#undef BALLOON_FIELD
        JsonEndObject(out);
    }
    JsonEndArray(out);
}

}  // namespace

void WriteEventDump(JsonOut& out)
{
// Here the name is a global variable and not a member, but the key is made from it in the same
// way.
#define SCENE_VALUE(name) JsonInt(out, #name, name)
    SCENE_VALUE(EventScript);
    SCENE_VALUE(EventStep);
    SCENE_VALUE(EventStepDone);
    SCENE_VALUE(EventEnded);
    SCENE_VALUE(EventActorsMoving);
    SCENE_VALUE(EventTextShown);
    SCENE_VALUE(EventAutoAdvance);
    SCENE_VALUE(EventVoicePlayed);
    SCENE_VALUE(EventSoundPlayed);
    SCENE_VALUE(EventWaitCounter);
    SCENE_VALUE(EventFadeAlpha);
    SCENE_VALUE(EventPictureShown);
    SCENE_VALUE(EventTextWindowVisible);
    SCENE_VALUE(EventSkipAllowed);
    SCENE_VALUE(PrologueRevealY);
    SCENE_VALUE(EventPortraitShown);
    SCENE_VALUE(EventPortraitFace);
    SCENE_VALUE(EventPortraitX);
    SCENE_VALUE(EventPortraitY);
    SCENE_VALUE(EventPortraitSlid);
    SCENE_VALUE(EventPortraitSlideIn);
    SCENE_VALUE(EventPortraitSlide2);
    SCENE_VALUE(EventPortraitCounter);
#undef SCENE_VALUE
    WriteActors(out);
    WriteBalloons(out);
}
