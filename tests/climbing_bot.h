// A scripted player for endless play: each tick it reads the live field and
// its player and chooses that player's input byte, as a player would press
// keys. It plans the cheapest way to the highest place in reach (walking,
// making a block beside itself or under the next cell and jumping onto it,
// breaking magic blocks over its head or beside it), swings the seal at close
// enemies and puts a block between itself and a gun that faces it.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/play_input.h"
#include "play/player.h"
#include "shell/frame_loop.h"

class ClimbingBot {
public:
    // `firstColumn`: the shaft's leftmost open column (1, or 11 for the second shaft).
    ClimbingBot(int player, int firstColumn, uint32_t seed) : player_(player), first_(firstColumn), rng_(seed) {}

    // This tick's input byte; 0 once stopped, so the player stands still.
    uint8_t Keys()
    {
        const PlayerState& p = Players[player_];
        if (stopped_ || p.lives <= 0) return 0;
        ++ticksInPlan_;
        if (const uint8_t guard = Guard()) return guard;
        if (plan_ != PLAN_NONE && ticksInPlan_ > 90) plan_ = PLAN_NONE;   // a plan the field overtook
        switch (plan_) {
        case PLAN_NONE: return Decide();
        case PLAN_CENTRE: return StepCentre();
        case PLAN_CAST: return StepCast();
        case PLAN_JUMP: return StepJump();
        case PLAN_WALK: return StepWalk();
        }
        return 0;
    }

    void Stop() { stopped_ = true; }

private:
    enum Plan { PLAN_NONE, PLAN_CENTRE, PLAN_CAST, PLAN_JUMP, PLAN_WALK };
    // What follows the centring.
    enum Move { MOVE_CLIMB, MOVE_BUILD_CLIMB, MOVE_BUMP, MOVE_BREAK_SIDE_UP, MOVE_BREAK_SIDE, MOVE_BRIDGE, MOVE_SHIELD };

    int player_;
    int first_;
    uint32_t rng_;
    bool stopped_ = false;
    Plan plan_ = PLAN_NONE;
    Move move_ = MOVE_CLIMB;
    int side_ = 1;           // +1 right, -1 left
    int targetX_ = 0;
    int startY_ = 0;
    int startX_ = 0;
    int ticksInPlan_ = 0;
    bool castDone_ = false;
    bool faced_ = false;
    bool wasAirborne_ = false;
    int lastCell_ = -1;
    int stuck_ = 0;
    int lastLives_ = 99;

    uint32_t Next()
    {
        rng_ = rng_ * 1664525u + 1013904223u;
        return rng_ >> 16;
    }

    // An enemy that can hurt the player, close enough to freeze with the seal.
    int Threat() const
    {
        const PlayerState& p = Players[player_];
        for (const EnemySlot& e : Enemies) {
            if (e.Active != 1 || e.Inert || e.FreezeTimer >= 1 || e.Shown != 1) continue;
            const EnemyKind& k = EnemyKinds[e.Kind];
            const int dx = e.X - p.x;
            // A gun that does not touch still fires at a player in front of it.
            const bool gun = k.Category == ENEMY_CAT_TURRET || k.Category == ENEMY_CAT_GUNNER;
            if (k.NoContact && !(gun && e.Direction == (dx > 0 ? DIR_LEFT : DIR_RIGHT))) continue;
            if (std::abs(dx) > 56 || e.Y - k.Height > p.y + 8 || e.Y < p.y - 30) continue;
            return dx >= 0 ? 1 : -1;
        }
        return 0;
    }

    // The seal swung at a close enemy, turning to it first.
    uint8_t Guard()
    {
        const PlayerState& p = Players[player_];
        if (p.casting || p.attacking || p.knockedBack || p.staggered || p.activeSkill != PLAYER_NO_SKILL) return 0;
        const int side = Threat();
        if (side == 0) return 0;
        plan_ = PLAN_NONE;
        if (!Facing(side)) return Dir(side);
        return INPUT_SEAL;
    }

    // The side of a turret or gunner in the player's row that faces it across
    // open cells, or 0.
    int GunSide(int c, int r) const
    {
        for (const EnemySlot& e : Enemies) {
            if (e.Active != 1 || e.FreezeTimer >= 1) continue;
            const int category = EnemyKinds[e.Kind].Category;
            if (category != ENEMY_CAT_TURRET && category != ENEMY_CAT_GUNNER) continue;
            if ((e.Y >> 5) != r) continue;
            const int ec = e.X >> 5;
            const int side = ec > c ? 1 : -1;
            if (ec == c || e.Direction != (side > 0 ? DIR_LEFT : DIR_RIGHT)) continue;
            bool open = true;
            for (int k = c + side; k != ec && open; k += side) open = !Solid(k, r);
            if (open) return side;
        }
        return 0;
    }

    bool InShaft(int c) const { return c >= first_ && c < first_ + 8; }

    // 0: no enemy in the cell, 1: a live one, 2: a frozen one.
    static int EnemyIn(int c, int r)
    {
        int found = 0;
        for (const EnemySlot& e : Enemies) {
            if (e.Active != 1) continue;
            const EnemyKind& k = EnemyKinds[e.Kind];
            const int cx[2] = {(e.X - k.HalfWidth) >> 5, (e.X + k.HalfWidth) >> 5};
            const int ry[2] = {(e.Y - k.Height) >> 5, e.Y >> 5};
            if (c < cx[0] || c > cx[1] || r < ry[0] || r > ry[1]) continue;
            if (e.FreezeTimer >= 1) return 2;
            found = 1;
        }
        return found;
    }

    static int Tile(int c, int r)
    {
        if (c < 0 || c >= FIELD_COLUMNS || r >= FIELD_ROWS) return TILE_WALL;
        if (r < 0) return TILE_EMPTY;
        return FieldCells[r][c].tile;
    }
    static bool Solid(int c, int r)
    {
        return r >= FIELD_ROWS || (r >= 0 && c >= 0 && c < FIELD_COLUMNS && SolidCells[r][c]);
    }
    bool Free(int c, int r) const { return r >= 0 && InShaft(c) && !Solid(c, r); }
    bool Breakable(int c, int r) const
    {
        return (Tile(c, r) == TILE_MAGIC_BLOCK || Tile(c, r) == TILE_BOMB_BLOCK) && !UnderPartner(c, r);
    }
    bool Buildable(int c, int r) const
    {
        return Free(c, r) && Tile(c, r) == TILE_EMPTY && !EnemyIn(c, r) && !PartnerIn(c, r) && !PickupIn(c, r);
    }
    // A pickup on show refuses a block in its cell.
    static bool PickupIn(int c, int r)
    {
        for (const PickupSlot& k : Pickups)
            if (k.active == 1 && k.hidden == 0 && (k.x >> 5) == c && (k.y >> 5) == r) return true;
        return false;
    }
    // A living partner in the cell refuses a block there.
    bool PartnerIn(int c, int r) const
    {
        if (PlayerCount != 2) return false;
        const PlayerState& o = Players[1 - player_];
        if (o.lives <= 0) return false;
        for (int x : {o.x - o.hitWidth, o.x + o.hitWidth})
            for (int y : {o.y - o.hitHeight, o.y})
                if ((x >> 5) == c && (y >> 5) == r) return true;
        return false;
    }
    // The block under a living partner's feet is not ours to break.
    bool UnderPartner(int c, int r) const
    {
        if (PlayerCount != 2) return false;
        const PlayerState& o = Players[1 - player_];
        return o.lives > 0 && (o.y >> 5) + 1 == r && std::abs(o.x - (c * 32 + 16)) < 26;
    }

    uint8_t Dir(int side) const { return side > 0 ? INPUT_RIGHT : INPUT_LEFT; }
    bool Facing(int side) const { return Players[player_].facing == (side > 0 ? 0 : 1); }

    bool Ready() const
    {
        const PlayerState& p = Players[player_];
        return !p.airborne && !p.casting && !p.knockedBack && !p.attacking && !p.staggered &&
               p.activeSkill == PLAYER_NO_SKILL && !p.lockedUntilLanding;
    }

    // A cell the player can walk or jump into, breaking its block if need be.
    bool Passable(int c, int r) const
    {
        return InShaft(c) && r >= 0 && (Free(c, r) || Breakable(c, r));
    }
    // An enemy in the way costs a likely hit (a frozen one blocks the body).
    static int Risk(int c, int r) { return EnemyIn(c, r) != 0 ? 12 : 0; }

    // Cells over column c of row r that a climb could pass, up to the top.
    int OpenAbove(int c, int r) const
    {
        int n = 0;
        while (r - n - 1 >= 0 && Passable(c, r - n - 1)) ++n;
        return n;
    }

    // Where a walk into column c of row r ends: the row of the floor it falls
    // to, or -1 when it falls out of the field.
    static int LandingRow(int c, int r)
    {
        while (r + 1 < FIELD_ROWS && !Solid(c, r + 1)) ++r;
        return r + 1 < FIELD_ROWS ? r : -1;
    }

    // The first move of the cheapest way to the highest standing place the
    // player can reach from column c, row r (blocks it may make or break
    // counted in); false when no move leads anywhere.
    bool PlanFirstMove(int c, int r, Move* move, int* side, bool* walk)
    {
        constexpr int N = FIELD_ROWS * FIELD_COLUMNS;
        int cost[N], firstMove[N], firstSide[N];
        bool firstWalk[N], done[N] = {};
        for (int i = 0; i < N; ++i) cost[i] = 1 << 30;
        const int start = r * FIELD_COLUMNS + c;
        cost[start] = 0;
        const int order = (Next() & 1) ? 1 : -1;   // which side comes first on a tie
        for (;;) {
            int at = -1;
            for (int i = 0; i < N; ++i)
                if (!done[i] && cost[i] < (1 << 30) && (at < 0 || cost[i] < cost[at])) at = i;
            if (at < 0) break;
            done[at] = true;
            const int ac = at % FIELD_COLUMNS, ar = at / FIELD_COLUMNS;
            auto reach = [&](int to, int add, Move m, int s, bool w) {
                if (cost[at] + add >= cost[to]) return;
                cost[to] = cost[at] + add;
                firstMove[to] = at == start ? m : firstMove[at];
                firstSide[to] = at == start ? s : firstSide[at];
                firstWalk[to] = at == start ? w : firstWalk[at];
            };
            for (int s : {order, -order}) {
                const int cs = ac + s;
                if (!InShaft(cs)) continue;
                if (Passable(cs, ar)) {
                    const bool breaks = Breakable(cs, ar);
                    const int land = breaks ? ar : LandingRow(cs, ar);
                    if (land >= 0)
                        reach(land * FIELD_COLUMNS + cs, (breaks ? 4 : 1) + Risk(cs, ar), MOVE_BREAK_SIDE, s, !breaks);
                    // A block made below the next cell to walk on.
                    if (!breaks && land != ar && Buildable(cs, ar + 1))
                        reach(ar * FIELD_COLUMNS + cs, 3, MOVE_BRIDGE, s, false);
                }
                if (ar >= 1 && Passable(ac, ar - 1) && Passable(cs, ar - 1) && (Solid(cs, ar) || Buildable(cs, ar))) {
                    Move m = Solid(cs, ar) ? MOVE_CLIMB : MOVE_BUILD_CLIMB;
                    int add = m == MOVE_CLIMB ? 2 : 3;
                    if (Breakable(cs, ar - 1)) m = MOVE_BREAK_SIDE_UP, add += 3;
                    if (Breakable(ac, ar - 1)) m = MOVE_BUMP, add += 3;
                    reach((ar - 1) * FIELD_COLUMNS + cs, add + Risk(ac, ar - 1) + Risk(cs, ar - 1), m, s, false);
                }
            }
        }
        int best = -1;
        for (int i = 0; i < N; ++i)
            if (i != start && cost[i] < (1 << 30) &&
                (best < 0 || i / FIELD_COLUMNS < best / FIELD_COLUMNS ||
                 (i / FIELD_COLUMNS == best / FIELD_COLUMNS && cost[i] < cost[best])))
                best = i;
        if (best >= 0 && best / FIELD_COLUMNS >= r) {
            // Nothing higher in reach: along the row to the place with the most
            // open cells over it, where the next rows may open a way.
            best = -1;
            int bestOpen = OpenAbove(c, r);
            for (int i = 0; i < N; ++i) {
                if (i == start || cost[i] >= (1 << 30) || i / FIELD_COLUMNS > r) continue;
                const int open = OpenAbove(i % FIELD_COLUMNS, i / FIELD_COLUMNS);
                if (open > bestOpen) best = i, bestOpen = open;
            }
        }
        if (best < 0) return false;
        *move = static_cast<Move>(firstMove[best]);
        *side = firstSide[best];
        *walk = firstWalk[best];
        return true;
    }

    uint8_t Decide()
    {
        const PlayerState& p = Players[player_];
        if (!Ready()) return 0;
        const int c = p.x >> 5, r = p.y >> 5;
        if (!InShaft(c) || r < 0 || r >= FIELD_ROWS) return 0;
        const int cell = r * FIELD_COLUMNS + c;
        stuck_ = cell == lastCell_ ? stuck_ + 1 : 0;
        lastCell_ = cell;
        // A block between the player and a gun that faces it along the row.
        const int gun = GunSide(c, r);
        if (gun != 0 && Buildable(c + gun, r)) return StartMove(MOVE_SHIELD, gun);
        const bool underFire = gun != 0;
        Move move = MOVE_CLIMB;
        int side = 1;
        bool walk = false;
        // With nothing higher in reach, wait for the field to change, unless
        // something hurts the player where it waits.
        const bool hurt = p.lives < lastLives_ || underFire;
        lastLives_ = p.lives;
        const bool planned = PlanFirstMove(c, r, &move, &side, &walk);
        if (!planned && !hurt) {
            --stuck_;
            return 0;
        }
        if (stuck_ >= 8 || !planned) {
            // The plan keeps failing here: a step to a random side.
            side = (Next() & 1) ? 1 : -1;
            if (!InShaft(c + side)) side = -side;
            walk = !Breakable(c + side, r);
            move = MOVE_BREAK_SIDE;
            stuck_ = 0;
        }
        if (!walk) return StartMove(move, side);
        side_ = side;
        targetX_ = (c + side) * 32 + 16;
        plan_ = PLAN_WALK;
        ticksInPlan_ = 0;
        return StepWalk();
    }

    uint8_t StartMove(Move move, int side)
    {
        move_ = move;
        side_ = side;
        targetX_ = (Players[player_].x >> 5) * 32 + 16;
        plan_ = PLAN_CENTRE;
        faced_ = false;
        ticksInPlan_ = 0;
        return StepCentre();
    }

    uint8_t StepCentre()
    {
        const PlayerState& p = Players[player_];
        if (p.airborne) {
            plan_ = PLAN_NONE;
            return 0;
        }
        // Under the open cell, then one step to face the side (it moves 2 pixels).
        const int dx = targetX_ - p.x;
        if (!faced_ && dx > 6) return INPUT_RIGHT;
        if (!faced_ && dx < -6) return INPUT_LEFT;
        const bool needsFacing = move_ != MOVE_BUMP && move_ != MOVE_CLIMB;
        if (needsFacing && !Facing(side_) && !faced_) {
            faced_ = true;
            return Dir(side_);
        }
        faced_ = false;
        startY_ = p.y;
        startX_ = p.x;
        castDone_ = false;
        wasAirborne_ = false;
        ticksInPlan_ = 0;
        switch (move_) {
        case MOVE_BUILD_CLIMB:
        case MOVE_BREAK_SIDE:
        case MOVE_SHIELD:
            plan_ = PLAN_CAST;
            return INPUT_BLOCK;
        case MOVE_BRIDGE:
            plan_ = PLAN_CAST;
            return INPUT_DOWN | INPUT_BLOCK;   // crouching aims one row lower
        case MOVE_CLIMB:
            plan_ = PLAN_JUMP;
            return INPUT_JUMP | Dir(side_);
        default:
            plan_ = PLAN_JUMP;
            return INPUT_JUMP;
        }
    }

    uint8_t StepCast()
    {
        const PlayerState& p = Players[player_];
        if (p.casting) return 0;
        if (move_ == MOVE_BREAK_SIDE || move_ == MOVE_SHIELD) {
            plan_ = PLAN_NONE;
            return 0;
        }
        if (move_ == MOVE_BRIDGE) {
            targetX_ = ((startX_ >> 5) + side_) * 32 + 16;
            plan_ = PLAN_WALK;
            ticksInPlan_ = 0;
            return StepWalk();
        }
        plan_ = PLAN_JUMP;
        ticksInPlan_ = 0;
        return INPUT_JUMP | Dir(side_);
    }

    uint8_t StepJump()
    {
        const PlayerState& p = Players[player_];
        if (p.airborne) wasAirborne_ = true;
        if (wasAirborne_ && !p.airborne && !p.casting) {
            plan_ = PLAN_NONE;
            return 0;
        }
        if (!wasAirborne_ && ticksInPlan_ > 3) {
            plan_ = PLAN_NONE;   // the jump did not start
            return 0;
        }
        if (move_ == MOVE_BREAK_SIDE_UP) {
            if (!castDone_ && p.airborne && p.y <= startY_ - 20) {
                castDone_ = true;
                return INPUT_BLOCK;
            }
            return 0;
        }
        if (move_ == MOVE_BUMP) return 0;
        // Over the step until the body is above its middle, then straight down.
        const int target = ((startX_ >> 5) + side_) * 32 + 16;
        return (side_ > 0 ? p.x < target - 2 : p.x > target + 2) ? Dir(side_) : 0;
    }

    uint8_t StepWalk()
    {
        const PlayerState& p = Players[player_];
        if (p.airborne) {
            if (ticksInPlan_ > 60) plan_ = PLAN_NONE;
            wasAirborne_ = true;
            return 0;
        }
        if (wasAirborne_) {
            wasAirborne_ = false;
            plan_ = PLAN_NONE;
            return 0;
        }
        const int dx = targetX_ - p.x;
        if (std::abs(dx) <= 2 || ticksInPlan_ > 40) {
            plan_ = PLAN_NONE;
            return 0;
        }
        return dx > 0 ? INPUT_RIGHT : INPUT_LEFT;
    }
};
