// The museum's art gallery: the thumbnails, one picture full screen with its
// title, credit and comment, and the pictures' texts.
#include <cstring>

#include "frontend/museum.h"
#include "platform/kit.h"
#include "progress/item_catalogue.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/sound.h"

// Draws and steers a picture gallery that is in one of two states: a grid of thumbnails, or one
// picture filling the screen. GalleryViewOpen picks the branch in both drawing and input, and
// GalleryCursor names the picture in both. Opening a picture loads it, sets the flag and restarts
// the shared text reveal counters, and the full view then draws from those. Whether a picture may
// be opened comes from the saved art items for the early pictures and from the seen endings for
// the last two.
const char GalleryCredits[GALLERY_PICTURE_COUNT][32] = {
    "画：さくらだ　ミオ", "画：さくらだ　ミオ", "画：さくらだ　ミオ", "画：さくらだ　ミオ",
    "画：さくらだ　ミオ", "画：さくらだ　ミオ", "画：さくらだ　ミオ", "画：さくらだ　ミオ",
    "画：さくらだ　ミオ", "画：さくらだ　ミオ", "画：さくらだ　ミオ", "画：さくらだ　ミオ",
    "画：さくらだ　ミオ", "画：ひいらぎ　ナナ", "画：ひいらぎ　ナナ", "画：ひいらぎ　ナナ",
};

const char GalleryComments[GALLERY_PICTURE_COUNT][512] = {
    "ふたりのゼリンが向かい合う場面です。↓どちらが本物なのか、描いている私にも↓ときどき分からなくなりました。",
    "冒険の始まりをイメージして描きました。↓朝の光と、少しだけ不安そうな横顔がポイントです。",
    "星空を描くのは大好きです。↓丘の上の風の音まで聞こえてきたら嬉しいです。",
    "仲良し三人組の集合絵です。↓並び順をどうするかで一番悩みました。",
    "悪い顔をしたdavoゼリンです。↓でもどこか憎めない、そんな表情を目指しました。",
    "花畑でひと休みするゼリンです。↓マリーゴールドの色を出すのに何度も塗り直しました。",
    "口元だけの、ちょっと変わった一枚です。↓何を言おうとしているのか想像してみてください。",
    "zuとゼリンが並んで歩く絵です。↓歩幅をそろえているところに気づいてもらえたら。",
    "旅じたくを整えたゼリンです。↓かばんの中身は、きっとお菓子でいっぱいです。",
    "ブロックと魔法が飛び交う戦いの場面です。↓画面のにぎやかさをそのまま絵にしてみました。",
    "物かげからこっそりのぞいています。↓見つかったら大変なので、そっと見守ってください。",
    "お茶の時間の一枚です。↓冒険の合間には、こういう時間も大切ですよね。",
    "雨上がりの午後、空に虹がかかりました。↓水たまりに映る空も一緒に描いています。",
    "夕焼けの中にたたずむ姫の絵です。↓いつもと違う、少し大人びた雰囲気にしました。",
    "クエストモードを最後まで遊んでくれてありがとう。↓ＶＥＲＹ＿ＨＡＲＤでクリアすると、↓また別のエンディングが見られますよ。",
    "いちばん難しい道を越えた人だけが見られる一枚です。↓みんなそろって、晴れやかな笑顔で締めくくりました。",
};

namespace {

constexpr int32_t GALLERY_COLUMNS = 4;
// Pictures 0 to 13 are art items of the catalogue; 14 and 15 are not, so their unlock state and
// title are handled apart.
constexpr int32_t ENDING_PICTURE_FIRST = 14;

void Ask(int32_t sound) { QueueSound(sound, 100); }

// The ending pictures have no catalogue name and get an empty title, though they do have a credit
// and a comment.
const char* PictureTitle(int32_t picture) {
    if (picture < 0 || picture >= ENDING_PICTURE_FIRST) return "";
    return ItemCatalogue[CATEGORY_ART][picture].name;
}

// Half the text's width at size 16, for centring on x 128.
int32_t HalfWidth(const char* text) { return static_cast<int32_t>((std::strlen(text) + 1) / 2) * 8; }

void DrawCentredLabel(const char* text, int32_t y) {
    // An odd length rounds up: 7 bytes give a half width of 32, so the text starts at x 96.
    const int32_t h = HalfWidth(text);
    DrawShadowText(text, 128 - h, y, MakeColorValue(255, 255, 255), MakeColorValue(0, 0, 0), ALIGN_LEFT);
}

void DrawThumbnails() {
    for (int32_t i = 0; i < GALLERY_PICTURE_COUNT; i++) {
        // Fills row by row: picture 6 is column 2, row 1, and its thumbnail lands at 328, 136.
        const int32_t c = i % GALLERY_COLUMNS, r = i / GALLERY_COLUMNS;
        if (IsGalleryPictureUnlocked(i))
            DrawGraphicPart(40 + 144 * c, 24 + 112 * r, 0, 96 * i, 128, 96, GraphicSlots[GRAPHIC_SUM], 1, 0);
        else
            DrawGraphicPart(40 + 144 * c, 16 + 112 * r, 144, 0, 128, 104, GraphicSlots[GRAPHIC_ITF_M], 1, 0);
    }
    // A cursor out of range is only drawn as 0 here; HandleGalleryInput is what corrects the
    // stored value. The frame goes on after the tiles, 8 pixels left of and above the thumbnail,
    // so cursor 5 puts it at 176, 128 around a thumbnail at 184, 136.
    const int32_t cursor = GalleryCursor >= 0 && GalleryCursor < GALLERY_PICTURE_COUNT ? GalleryCursor : 0;
    DrawGraphicPart(32 + 144 * (cursor % GALLERY_COLUMNS), 16 + 112 * (cursor / GALLERY_COLUMNS), 0, 0, 144, 112,
                    GraphicSlots[GRAPHIC_ITF_M], 1, 0);
}

void DrawFullView() {
    const int32_t picture = GalleryCursor >= 0 && GalleryCursor < GALLERY_PICTURE_COUNT ? GalleryCursor : 0;
    if (picture < ENDING_PICTURE_FIRST) {
        DrawGraphicPart(0, 0, 0, 0, 640, 480, GraphicSlots[GRAPHIC_GAL], 1, 0);
    } else {
        // The ending picture is stretched over 356 of the 480 rows, so the black fill is what
        // covers the strip below it.
        DrawRectangle(0, 0, 640, 480, MakeColorValue(0, 0, 0), 1);
        // The part is cut out anew on each draw and must be deleted again in the same call, or
        // handles would pile up frame by frame. When cutting fails (-1) the screen just stays
        // black.
        int part = MakeSubGraphic(0, 0, 320, 176, GraphicSlots[GRAPHIC_GAL]);
        if (part != -1) {
            DrawGraphicStretched(0, 0, 640, 356, part, 1);
            DeleteGraphic(part);
        }
    }
    if (!GalleryTextShown) return;
    DrawWindowFrame(8, 8, 28, 4, WINDOW_BROWN);
    DrawCentredLabel(PictureTitle(picture), 24);
    DrawWindowFrame(8, 344, 75, 14, WINDOW_BROWN);
    // Only the comment follows the reveal counter; the title and credit are drawn whole.
    DrawTypewriterText(32, 360, GalleryComments[picture], 16, MakeColorValue(255, 255, 255), "↓", TextRevealCount, 0);
    DrawWindowFrame(8, 296, 28, 4, WINDOW_BROWN);
    DrawCentredLabel(GalleryCredits[picture], 312);
    DrawShadowText("ＴＡＢキーでウィンドウの表示／非表示", 32, 440, MakeColorValue(0, 255, 0), MakeColorValue(255, 0, 255),
                   ALIGN_LEFT);
}

// All four are cleared together so that a newly opened picture does not start with the progress of
// the previous comment.
void RestartTextReveal() {
    TextRevealCount = TextRevealDelay = TextRevealTick = 0;
    TextRevealForced = 0;
}

}  // namespace

// Any index may be passed: picture 14 reads EndingPictureSeen[0], 15 reads [1], and everything
// outside the range counts as locked.
bool IsGalleryPictureUnlocked(int32_t picture) {
    if (picture >= 0 && picture < ENDING_PICTURE_FIRST) return ItemStates[CATEGORY_ART][picture].owned >= 1;
    if (picture == ENDING_PICTURE_FIRST || picture == ENDING_PICTURE_FIRST + 1)
        return EndingPictureSeen[picture - ENDING_PICTURE_FIRST] >= 1;
    return false;
}

// Wraps at each single step. With sixteen pictures in four columns a move of 4 stays in its
// column: from 2, moving by -4 ends on 14. A move of 0 leaves the cursor but still plays the
// sound.
void MoveGalleryCursor(int32_t n) {
    const int32_t step = n < 0 ? -1 : 1;
    const int32_t count = n < 0 ? -n : n;
    for (int32_t i = 0; i < count; i++) {
        GalleryCursor += step;
        if (GalleryCursor > GALLERY_PICTURE_COUNT - 1) GalleryCursor = 0;
        if (GalleryCursor < 0) GalleryCursor = GALLERY_PICTURE_COUNT - 1;
    }
    Ask(SOUND_SE_SELECT2);
}

void DrawArtGallery() {
    if (GalleryViewOpen) DrawFullView();
    else DrawThumbnails();
}

void HandleGalleryInput() {
    // Corrected before anything else, because the cursor is used below to load a picture.
    if (GalleryCursor < 0 || GalleryCursor >= GALLERY_PICTURE_COUNT) GalleryCursor = 0;
    const bool decided = ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay);
    const bool cancelled = ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay);
    // The flag is tested once per call, so the press that opens a picture cannot also close it in
    // the same frame.
    if (GalleryViewOpen) {
        if (KeyJustPressed(0x0F)) {
            // Nothing here resets this on opening or closing, so the choice carries over to the
            // next picture.
            GalleryTextShown = GalleryTextShown ? 0 : 1;
            Ask(SOUND_SE_SENDMES);
        }
        if (decided || cancelled) {
            GalleryViewOpen = 0;
            Ask(SOUND_SE_CANCEL);
        }
        // Leaving here keeps the direction keys from moving the cursor behind an open picture.
        return;
    }
    if (ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay)) MoveGalleryCursor(-4);
    if (ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay)) MoveGalleryCursor(4);
    if (ReadActionInput(0, CONTROL_LEFT, KeyRepeatInterval, KeyRepeatDelay)) MoveGalleryCursor(-1);
    if (ReadActionInput(0, CONTROL_RIGHT, KeyRepeatInterval, KeyRepeatDelay)) MoveGalleryCursor(1);
    if (decided) {
        if (IsGalleryPictureUnlocked(GalleryCursor)) {
            // Loaded before the flag is set, since the full view draws from the graphic as soon as
            // the flag is on.
            LoadGalleryPicture(GalleryCursor);
            GalleryViewOpen = 1;
            RestartTextReveal();
            Ask(SOUND_SE_DECIDE);
        } else {
            Ask(SOUND_SE_CANCEL);
        }
        return;
    }
    if (cancelled) {
        // Hands control back to the museum's list; the cursor keeps its place.
        MuseumListActive = 1;
        Ask(SOUND_SE_CANCEL);
    }
}
