// The shot movers: straight steps with their wall impact, free flight,
// crawling along walls, blasts, the velocity movers that carry fractions of a
// pixel, shots kept beside their owner, and the laser beams.
#include <cmath>

#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/targeting.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"

namespace {

constexpr double DEGREES_TO_RADIANS = 0.017453292516666667;
constexpr double PI = 3.141592653589793;

// The unit step of a direction; any value but up, right and down is left.
void StepOf(int direction, int* dx, int* dy) {
    *dx = direction == DIR_RIGHT ? 1 : direction == DIR_UP || direction == DIR_DOWN ? 0 : -1;
    *dy = direction == DIR_UP ? -1 : direction == DIR_DOWN ? 1 : 0;
}

int NormalDirection(int direction) {
    return direction >= DIR_UP && direction <= DIR_LEFT ? direction : DIR_LEFT;
}

bool InField(int column, int row) {
    return column >= 0 && column < FIELD_COLUMNS && row >= 0 && row < FIELD_ROWS;
}

int CellTileAt(int x, int y) {
    const int column = x >> 5, row = y >> 5;
    return InField(column, row) ? FieldCells[row][column].tile : -1;
}

bool IsBreakableBlock(int tile) { return tile == TILE_MAGIC_BLOCK || tile == TILE_BOMB_BLOCK; }

// One wall sample of the step movers. The row test of the other edge is kept
// as well, so that no sample reads outside the map.
struct Sample {
    bool blocked;
    int tile;   // the pixel's tile when solid inside the field; -1 off the field
};

Sample SampleAt(int x, int y, bool topRow, bool probe) {
    if (x <= 0 || x >= FIELD_WIDTH || y >= FIELD_HEIGHT || y < 0 || (topRow && probe && y <= 0))
        return Sample{true, -1};
    const CollisionPixel& pixel = CollisionMap[y][x];
    return pixel.solid ? Sample{true, pixel.tile} : Sample{false, 0};
}

// The samples of a move in their order: bottom row left and right, then the top row.
int SamplesOf(const ShotSlot& s, int dx, int dy, bool probe, Sample out[4]) {
    const ShotKind& k = ShotKinds[s.Kind];
    if (k.BoxWidth <= 0) return 0;   // no samples: such a shot never meets a wall
    const int left = s.X + dx - k.BoxWidth / 2, right = s.X + dx + k.BoxWidth / 2 - 1;
    const int bottom = s.Y + dy + k.BoxHeight / 2, top = s.Y + dy - k.BoxHeight / 2;
    out[0] = SampleAt(left, bottom, false, probe);
    out[1] = SampleAt(right, bottom, false, probe);
    out[2] = SampleAt(left, top, true, probe);
    out[3] = SampleAt(right, top, true, probe);
    return 4;
}

void MoveByStep(ShotSlot& s, int direction, int distance) {
    int dx, dy;
    StepOf(direction, &dx, &dy);
    s.X += dx * distance;
    s.Y += dy * distance;
}

// The block a straight shot or a blast stands in is hit at once.
void HitBlockInCell(int shot, bool showEffect) {
    ShotSlot& s = Shots[shot];
    SpendShotHit(shot);
    if (showEffect) ShowShotHitEffect(shot);
    if (ShotKinds[s.Kind].WallImpact) {
        DestroyBlockAt(s.X >> 5, s.Y >> 5);
        QueueSound(SOUND_SE_BREAK, 100);
    }
}

// One rule application of a crawling shot facing d.
void ApplyCrawlRule(int shot, bool wallOnRight) {
    ShotSlot& s = Shots[shot];
    const int d = NormalDirection(s.Direction);
    const int side = wallOnRight ? (d + 1) % 4 : (d + 3) % 4;
    const int other = (side + 2) % 4, back = (d + 2) % 4;
    int fx, fy, sx, sy, ox, oy, bx, by;
    StepOf(d, &fx, &fy);
    StepOf(side, &sx, &sy);
    StepOf(other, &ox, &oy);
    StepOf(back, &bx, &by);
    if (ProbeShotMove(shot, sx + bx, sy + by) != 0 && ProbeShotMove(shot, sx, sy) == 0 &&
        ProbeShotMove(shot, fx, fy) == 0) {
        TryMoveShot(shot, sx, sy);   // round an outer corner
        s.Direction = side;
    } else if (ProbeShotMove(shot, fx, fy) == 0) {
        TryMoveShot(shot, fx, fy);
    } else if (ProbeShotMove(shot, ox, oy) == 0) {
        TryMoveShot(shot, ox, oy);   // an inner corner
        s.Direction = other;
    } else {
        TryMoveShot(shot, bx, by);
        s.Direction = back;
    }
}

void MoveByVelocity(ShotSlot& s) {
    s.RemainderX += s.VelocityX;
    if (s.RemainderX >= 1.0) {
        while (s.RemainderX >= 1.0) { s.RemainderX -= 1.0; s.X++; }
    } else {
        while (s.RemainderX <= -1.0) { s.RemainderX += 1.0; s.X--; }
    }
    s.RemainderY += s.VelocityY;
    if (s.RemainderY >= 1.0) {
        while (s.RemainderY >= 1.0) { s.RemainderY -= 1.0; s.Y++; }
    } else {
        while (s.RemainderY <= -1.0) { s.RemainderY += 1.0; s.Y--; }
    }
}

bool IsSolidPoint(int x, int y) {
    return x >= 0 && x < FIELD_WIDTH && y >= 0 && y < FIELD_HEIGHT && CollisionMap[y][x].solid;
}

// The wall test of the velocity movers after moving; only kinds that react to
// walls take it.
void TestVelocityShotWalls(int shot, bool followUp) {
    const ShotSlot& s = Shots[shot];
    const ShotKind& k = ShotKinds[s.Kind];
    if (!k.WallImpact) return;
    const int hw = k.BoxWidth / 2, hh = k.BoxHeight / 2;
    if (s.X - hw < 0 || s.X + hw > FIELD_WIDTH - 1 || s.Y - hh < 0 || s.Y + hh > FIELD_HEIGHT - 1) {
        if (followUp) FireFollowUpShot(shot);
        RemoveShot(shot);
        return;
    }
    if (IsSolidPoint(s.X, s.Y) || IsSolidPoint(s.X - hw, s.Y - hh) || IsSolidPoint(s.X + hw, s.Y - hh) ||
        IsSolidPoint(s.X - hw, s.Y + hh) || IsSolidPoint(s.X + hw, s.Y + hh)) {
        ShowShotHitEffect(shot);
        if (followUp) FireFollowUpShot(shot);
        RemoveShot(shot);
    }
}

// The first tick of an aimed or homing shot: Speed pixels a tick toward 11
// pixels above the target's feet, turned by the shot's angle offset.
void AimShotAt(ShotSlot& s, int targetX, int targetY) {
    const double speed = ShotKinds[s.Kind].Speed;
    const double dx = targetX - s.X, dy = targetY - 11 - s.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) {
        // A shot spawned on its target point has no way to go: it stays.
        s.VelocityX = 0.0;
        s.VelocityY = 0.0;
        return;
    }
    s.VelocityX = speed * dx / length;
    s.VelocityY = speed * dy / length;
    if (s.Direction != 0) {
        int angle = static_cast<int>(VectorAngleDegrees(s.VelocityX, s.VelocityY)) + s.Direction;
        if (angle >= 360) angle -= 360;
        else if (angle < 0) angle += 360;
        s.Angle = angle;
        const double a = s.Angle * DEGREES_TO_RADIANS;
        s.VelocityX = speed * std::cos(a);
        s.VelocityY = speed * std::sin(a);
    }
}

// The two corner pieces a laser lays where a magic block turns it, as the
// offsets of the first (animation 49) and the second (animation 48) piece, by
// the direction it came from.
struct CornerPieces {
    int dx49, dy49, dx48, dy48;
};
constexpr CornerPieces ClockwiseCorners[4] = {
    {0, 8, 8, 0}, {0, 8, -8, 0}, {0, -8, -8, 0}, {0, -8, 8, 0}};
constexpr CornerPieces CounterClockwiseCorners[4] = {
    {0, 8, -8, 0}, {0, -8, -8, 0}, {0, -8, 8, 0}, {0, 8, 8, 0}};

bool IsCounterClockwiseLaser(int kind) { return kind == 3 || kind == 4; }
bool IsHorizontalLaser(int kind) { return kind == 1 || kind == 3; }

void LightCandle(int column, int row) {
    SetCellTile(column, row, TILE_CANDLE_LIT);
    SpawnEffects(8, 7, column * CELL_SIZE + 16, row * CELL_SIZE + 16, 8);
    CandlesLit++;
    if (CandlesLit == CandleTotal) OpenGoalDoors();
}

}  // namespace

double VectorAngleDegrees(double dx, double dy) {
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) return 0.0;
    double c = dx / length;
    // Rounding can carry the cosine just past 1.
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    const double angle = std::acos(c) * 180.0 / PI;
    return dy < 0 ? 360.0 - angle : angle;
}

int ProbeShotMove(int shot, int dx, int dy) {
    Sample samples[4];
    const int n = SamplesOf(Shots[shot], dx, dy, true, samples);
    for (int row = 0; row < n / 2; ++row) {
        int result = 0;
        for (int i = 0; i < 2; ++i) {
            const Sample& sample = samples[row * 2 + i];
            if (sample.blocked) result = sample.tile < 0 ? 1 : sample.tile;
        }
        if (result != 0) return result;
    }
    return 0;
}

void TryMoveShot(int shot, int dx, int dy) {
    Sample samples[4];
    const int n = SamplesOf(Shots[shot], dx, dy, false, samples);
    for (int i = 0; i < n; ++i)
        if (samples[i].blocked) return;
    Shots[shot].X += dx;
    Shots[shot].Y += dy;
}

void StepShotWithWallTest(int shot, int dx, int dy) {
    ShotSlot& s = Shots[shot];
    if (!(s.HitsLeft >= 1 || s.HitsLeft == -1)) return;
    Sample samples[4];
    const int n = SamplesOf(s, dx, dy, false, samples);
    const Sample* impact = nullptr;
    int impactX = 0, impactY = 0;
    const ShotKind& k = ShotKinds[s.Kind];
    for (int i = 0; i < n && impact == nullptr; ++i) {
        if (!samples[i].blocked) continue;
        impact = &samples[i];
        impactX = s.X + dx + (i % 2 == 0 ? -k.BoxWidth / 2 : k.BoxWidth / 2 - 1);
        impactY = s.Y + dy + (i < 2 ? k.BoxHeight / 2 : -k.BoxHeight / 2);
    }
    if (impact == nullptr) {
        s.X += dx;
        s.Y += dy;
        return;
    }
    FireFollowUpShot(shot);
    SpendShotHit(shot);
    if (!k.WallImpact) return;
    ShowShotHitEffect(shot);
    if (IsBreakableBlock(impact->tile)) DestroyBlockAt(impactX / 32, impactY / 32);
}

void UpdateStraightShot(int shot) {
    ShotSlot& s = Shots[shot];
    if (IsBreakableBlock(CellTileAt(s.X, s.Y))) {
        HitBlockInCell(shot, true);
        return;
    }
    const int speed = ShotKinds[s.Kind].Speed;
    int dx, dy;
    StepOf(s.Direction, &dx, &dy);
    for (int i = 0; i < speed; ++i) StepShotWithWallTest(shot, dx, dy);
}

void MoveShotStraight(int shot) {
    const int speed = ShotKinds[Shots[shot].Kind].Speed;
    if (speed > 0) MoveByStep(Shots[shot], Shots[shot].Direction, speed);
}

void CrawlShotAlongWalls(int shot) {
    const bool wallOnRight = ShotKinds[Shots[shot].Kind].Movement == SHOT_MOVE_CRAWL_A;
    const int speed = ShotKinds[Shots[shot].Kind].Speed;
    for (int i = 0; i < speed; ++i) {
        if (NormalDirection(Shots[shot].Direction) != DIR_LEFT) ApplyCrawlRule(shot, wallOnRight);
        // A step that ends facing left (or began so) takes the rule for left as well.
        if (NormalDirection(Shots[shot].Direction) == DIR_LEFT) ApplyCrawlRule(shot, wallOnRight);
    }
}

void UpdateBlastShot(int shot) {
    ShotSlot& s = Shots[shot];
    if (s.X < 0 || s.X > FIELD_WIDTH || s.Y < 0 || s.Y > FIELD_HEIGHT) {
        RemoveShot(shot);
        return;
    }
    if (s.LifeLeft != 1) return;
    s.CanHit = 1;
    if (IsBreakableBlock(CellTileAt(s.X, s.Y))) HitBlockInCell(shot, false);
}

void UpdateAimedShot(int shot) {
    ShotSlot& s = Shots[shot];
    if (s.Started == 0) {
        s.Started = 1;
        const PlayerState& target = Players[IsSecondPlayerTarget(s.X, s.Y) ? 1 : 0];
        AimShotAt(s, target.x, target.y);
    }
    MoveByVelocity(s);
    TestVelocityShotWalls(shot, true);
}

void UpdateHomingShot(int shot) {
    ShotSlot& s = Shots[shot];
    if (s.Started == 0) {
        s.Started = 1;
        if (BattleActive) {
            const PlayerState& target = Players[s.OwnerIndex == 1 ? 0 : 1];
            AimShotAt(s, target.x, target.y);
        } else {
            // With no enemy left this is slot 0, wherever it last was.
            const EnemySlot& target = Enemies[FindNearestEnemy(s.OwnerIndex)];
            AimShotAt(s, target.X, target.Y);
        }
    }
    MoveByVelocity(s);
    TestVelocityShotWalls(shot, false);
}

void UpdateAngledShot(int shot) {
    ShotSlot& s = Shots[shot];
    const ShotKind& k = ShotKinds[s.Kind];
    if (s.Started == 0) {
        s.Started = 1;
        const double a = s.Angle * DEGREES_TO_RADIANS;
        s.VelocityX = k.Speed * std::cos(a);
        s.VelocityY = k.Speed * std::sin(a);
    }
    if (k.Movement == SHOT_MOVE_ANGLED_FALLING) {
        if (s.Started >= 6) {
            s.Started = 1;
            s.VelocityY += 1.0;
        } else {
            s.Started++;
        }
    }
    MoveByVelocity(s);
    TestVelocityShotWalls(shot, true);
}

void AttachShotToPlayer(int shot) {
    ShotSlot& s = Shots[shot];
    if (s.OwnerIndex < 0 || s.OwnerIndex > 1 || s.OwnerIndex >= (PlayerCount == 2 ? 2 : 1)) return;
    const PlayerState& p = Players[s.OwnerIndex];
    const ShotKind& k = ShotKinds[s.Kind];
    s.X = p.facing == 0 ? p.x + k.BoxWidth : p.x - k.BoxWidth;
    s.Y = p.y + k.BoxHeight;
}

void AttachShotToEnemy(int shot) {
    ShotSlot& s = Shots[shot];
    if (s.OwnerIndex < 0 || s.OwnerIndex >= ENEMY_SLOTS) return;
    const EnemySlot& e = Enemies[s.OwnerIndex];
    const ShotKind& k = ShotKinds[s.Kind];
    s.X = e.Direction == DIR_RIGHT ? e.X + k.BoxWidth : e.Direction == DIR_LEFT ? e.X - k.BoxWidth : e.X;
    s.Y = e.Y + k.BoxHeight;
}

void UpdateLaserShot(int shot) {
    ShotSlot& s = Shots[shot];
    if (s.X < 0 || s.X > FIELD_WIDTH - 1 || s.Y < 0 || s.Y > FIELD_HEIGHT - 1) {
        ShowShotHitEffect(shot);
        RemoveShot(shot);
        return;
    }
    const int column = s.X >> 5, row = s.Y >> 5;
    const int tile = FieldCells[row][column].tile;
    const bool counterClockwise = IsCounterClockwiseLaser(s.Kind);
    if (tile != TILE_MAGIC_BLOCK) SpawnEffects(IsHorizontalLaser(s.Kind) ? 46 : 47, 38, s.X, s.Y, 1);

    const int d = NormalDirection(s.Direction);
    switch (tile) {
    case TILE_MAGIC_BLOCK: {
        const CornerPieces& c = counterClockwise ? CounterClockwiseCorners[d] : ClockwiseCorners[d];
        s.Direction = counterClockwise ? (d + 3) % 4 : (d + 1) % 4;
        SpawnEffects(49, 38, s.X + c.dx49, s.Y + c.dy49, 1);
        SpawnEffects(48, 38, s.X + c.dx48, s.Y + c.dy48, 1);
        if (ShotKinds[s.Kind].WallImpact) {
            SpendShotHit(shot);
            DestroyBlockAt(column, row);
            QueueSound(SOUND_SE_BREAK, 100);
        }
        break;
    }
    case TILE_MIRROR:
        s.Direction = (d + 2) % 4;
        break;
    case TILE_CANDLE_UNLIT:
        ShowShotHitEffect(shot);
        LightCandle(column, row);
        RemoveShot(shot);
        break;
    case TILE_EMPTY:
    case TILE_GATE1_OFF:
    case TILE_GATE2_OFF:
    case TILE_GATE3_OFF:
        break;
    default:
        ShowShotHitEffect(shot);
        RemoveShot(shot);
        break;
    }
    if (!IsShotLive(shot)) return;
    const int now = NormalDirection(s.Direction);
    const bool vertical = now == DIR_UP || now == DIR_DOWN;
    if (counterClockwise) s.Kind = vertical ? 4 : 3;
    else if (s.Kind == 1 || s.Kind == 2) s.Kind = vertical ? 2 : 1;
    MoveByStep(s, now, ShotKinds[s.Kind].Speed);
}
