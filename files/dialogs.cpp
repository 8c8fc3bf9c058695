// The dialogs every file command shares: a zeroed name buffer, the picker with
// its filter, extension and title, and the command's action only on a
// confirmed name. Cancelling changes nothing.
#include "files/dialogs.h"

#include <cstring>

#include "editor/editor.h"
#include "files/quest_file.h"
#include "files/stage_file.h"
#include "frontend/message_box.h"
#include "platform/kit.h"
#include "shell/input.h"

bool RunFileDialog(bool save, const char* filterLabel, const char* filterPattern, const char* defaultExtension,
                   const char* title, char name[DIALOG_NAME_BYTES])
{
    std::memset(name, 0, DIALOG_NAME_BYTES);
    SetDialogSurfaceMode(1);
    ShowMouseCursor(1);
    int flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    int confirmed = save ? GetSaveFileNameA(GetMainWindow(), filterLabel, filterPattern, name, DIALOG_NAME_BYTES,
                                            defaultExtension, title, flags | OFN_OVERWRITEPROMPT)
                         : GetOpenFileNameA(GetMainWindow(), filterLabel, filterPattern, name, DIALOG_NAME_BYTES,
                                            defaultExtension, title, flags);
    SetDialogSurfaceMode(0);
    ShowMouseCursor(0);
    // The keys that closed the dialog are still down: they must not act again.
    LockActionInputs();
    LockSystemKeys();
    MarkHeldKeysSeen();
    return confirmed == 1;
}

bool RunTextEntry(int x, int y, int maxBytes, char* text, bool cancelAllowed)
{
    ShowMouseCursor(1);
    int confirmed = InputTextLine(x, y, maxBytes, text, cancelAllowed ? 1 : 0);
    ShowMouseCursor(0);
    // The typing keys and the one that ended the entry are still down.
    LockActionInputs();
    LockSystemKeys();
    MarkHeldKeysSeen();
    return confirmed == 1;
}

void OpenStageFileDialog()
{
    char name[DIALOG_NAME_BYTES];
    if (!RunFileDialog(false, "ステージファイル(*.qxsd)", "*.qxsd", "qxsd", "ファイルを開く", name)) return;
    // Only custom stages open: the path is taken once the file opens, the
    // stage only when it is whole and signed as a custom stage.
    FileResult result = LoadStageFile(name, STAGE_FILE_CUSTOM, true);
    if (result == FILE_CANNOT_OPEN)
        ShowMessageBox(104, 192, 50, 6, "ファイルが存在しません。読み込みを中断します。", MSGBOX_NOTICE, 0);
    else if (result == FILE_BAD_SIGNATURE)
        ShowMessageBox(136, 192, 43, 6, "開くことのできないファイルです。", MSGBOX_NOTICE, 0);
    else if (result == FILE_OK)
        CopyFieldText(EditorStageFilePath, sizeof EditorStageFilePath, name, DIALOG_NAME_BYTES);
}

void ShowStageNotSavedMessage()
{
    ShowMessageBox(136, 192, 43, 6, "ファイルを保存できませんでした。", MSGBOX_NOTICE, 0);
}

void SaveStageFileDialog()
{
    char name[DIALOG_NAME_BYTES];
    if (!RunFileDialog(true, "ステージファイル(*.qxsd)", "*.qxsd", "qxsd", "ファイルを保存", name)) return;
    // The old file stays whole when the write fails, and the player is told.
    if (SaveStageFile(name) != FILE_OK) {
        ShowStageNotSavedMessage();
        return;
    }
    CopyFieldText(EditorStageFilePath, sizeof EditorStageFilePath, name, DIALOG_NAME_BYTES);
}

namespace {

// The two refusals an opened file can meet, as the stage and quest commands say them.
void ShowOpenFailure(FileResult result)
{
    if (result == FILE_CANNOT_OPEN)
        ShowMessageBox(104, 192, 50, 6, "ファイルが存在しません。読み込みを中断します。", MSGBOX_NOTICE, 0);
    else if (result == FILE_BAD_SIGNATURE)
        ShowMessageBox(136, 192, 43, 6, "開くことのできないファイルです。", MSGBOX_NOTICE, 0);
}

}  // namespace

void OpenQuestFileDialog()
{
    char name[DIALOG_NAME_BYTES];
    if (!RunFileDialog(false, "クエストファイル(*.qxcq)", "*.qxcq", "qxcq", "ファイルを開く", name)) return;
    ShowOpenFailure(LoadQuestFile(name, -1));
}

void SaveQuestFileDialog()
{
    char name[DIALOG_NAME_BYTES];
    if (!RunFileDialog(true, "クエストファイル(*.qxcq)", "*.qxcq", "qxcq", "ファイルを保存", name)) return;
    // The old file stays whole when the new one cannot be written; the player hears of it.
    if (SaveQuestFile(name) != FILE_OK)
        ShowMessageBox(136, 192, 43, 6, "ファイルを保存できませんでした。", MSGBOX_NOTICE, 0);
}
