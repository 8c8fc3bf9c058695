/*
 * Checks that a stage's record file is read and written without half results. Records are filled
 * from a seed, saved beside a stage path and compared as bytes, either in the file or after
 * encoding the record in memory. The tests damage the file before a load, block the place it
 * should go, and kill a process in the middle of repeated saves. What was there before must stay
 * whole, in memory and on disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files/stage_file.h"
#include "game_reset.h"
#include "platform/kit.h"
#include "stage_folder_support.h"

namespace {

class StageRecordWrites : public GameGlobalsTest {
protected:
    void SetUp() override
    {
        GameGlobalsTest::SetUp();
        ASSERT_TRUE(EnterTestProgramFolder());
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = MakeStageProgramFolder(std::string("records_") + info->name());
        stage = folder + "/a.qxsd";
        // Saving and loading take the stage path; the record lies next to it under the same name
        // with the other extension.
        record = folder + "/a.csav";
    }
    void TearDown() override { EnterTestProgramFolder(); }

    // Gives different contents for different seeds, so bytes from two records can be told apart.
    // Seed 3, slot 2 gives play count 302, best time 32 and cleared (3 + 2) & 1 = 1.
    static StageRecord Filled(int seed)
    {
        StageRecord r{};
        r.played = 1;
        for (int slot = 0; slot < 6; ++slot) {
            r.cleared[slot] = static_cast<uint8_t>((seed + slot) & 1);
            r.playCount[slot] = seed * 100 + slot;
            r.bestTime[slot] = seed * 10 + slot;
            r.nightmareAward[slot] = static_cast<uint8_t>(seed);
        }
        return r;
    }

    // Comparing encoded bytes leaves out any padding inside the struct, which need not be equal.
    static std::vector<uint8_t> RecordBytes(const StageRecord& r)
    {
        std::vector<uint8_t> bytes(STAGE_RECORD_BYTES);
        EncodeStageRecord(r, bytes.data());
        return bytes;
    }

    bool NoTemporaries() const
    {
        for (const auto& item : std::filesystem::directory_iterator(folder))
            if (item.path().filename().string().rfind(".writing-", 0) == 0) return false;
        return true;
    }

    std::string folder, stage, record;
};

TEST_F(StageRecordWrites, ABrokenRecordFileIsRefusedWholeAndChangesNothing)
{
    CurrentStageRecord = Filled(3);
    ASSERT_EQ(SaveStageRecordFile(stage.c_str()), FILE_OK);
    const std::vector<uint8_t> good = ReadFileBytes(record);
    ASSERT_EQ(good.size(), STAGE_RECORD_FILE_BYTES);

    std::vector<uint8_t> wrongSignature = good;
    wrongSignature[5] ^= 1;
    std::vector<uint8_t> otherKind = StageFileImage(CUSTOM_STAGE_SIGNATURE, "stage");
    std::vector<uint8_t> signatureTailOnly = good;   // the text right, its terminator missing
    signatureTailOnly[26] = 'x';
    // From nothing at all, through a signature cut at 26 and 31 bytes, to full-length files with
    // one wrong byte or another kind's signature.
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 26),
        std::vector<uint8_t>(good.begin(), good.begin() + 31),
        wrongSignature,
        otherKind,
        signatureTailOnly,
    };
    for (size_t i = 0; i < broken.size(); ++i) {
        WriteFileBytes(record, broken[i]);
        // A signature read just before must not make a short file pass.
        CurrentStageRecord = Filled(5);
        // Saved under another stage's name, so the broken file stays in place for the load.
        ASSERT_EQ(SaveStageRecordFile((folder + "/b.qxsd").c_str()), FILE_OK);
        uint8_t signatureBefore[SIGNATURE_BYTES];
        // Copied after that save, so a difference below can only come from the refused load.
        std::memcpy(signatureBefore, FileSignature, sizeof signatureBefore);
        EXPECT_EQ(LoadStageRecordFile(stage.c_str()), FILE_BAD_SIGNATURE) << i;
        EXPECT_EQ(RecordBytes(CurrentStageRecord), RecordBytes(Filled(5))) << i;
        EXPECT_EQ(std::memcmp(FileSignature, signatureBefore, sizeof signatureBefore), 0) << i;
    }

    // A record cut short keeps the tail it had: the signature and 10 record bytes.
    WriteFileBytes(record, std::vector<uint8_t>(good.begin(), good.begin() + SIGNATURE_BYTES + 10));
    CurrentStageRecord = Filled(5);
    ASSERT_EQ(LoadStageRecordFile(stage.c_str()), FILE_OK);
    // The first 10 bytes come from the file, which holds seed 3, and the rest from the seed 5
    // record already in memory.
    std::vector<uint8_t> expected = RecordBytes(Filled(5));
    std::memcpy(expected.data(), good.data() + SIGNATURE_BYTES, 10);
    EXPECT_EQ(RecordBytes(CurrentStageRecord), expected);
}

TEST_F(StageRecordWrites, AFailedWriteReportsAndLeavesWhatWasThere)
{
    // Where the record should go stands a folder with a file in it: it cannot be replaced.
    std::filesystem::create_directories(record);
    WriteFileBytes(record + "/keep", {1, 2, 3});
    CurrentStageRecord = Filled(2);
    EXPECT_EQ(SaveStageRecordFile(stage.c_str()), FILE_CANNOT_CREATE);
    EXPECT_EQ(ReadFileBytes(record + "/keep"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(NoTemporaries());
    // A missing parent folder is an error too; saving is not expected to create it.
    EXPECT_EQ(SaveStageRecordFile((folder + "/missing/a.qxsd").c_str()), FILE_CANNOT_CREATE);
}

// A child process saves two versions in turn until it is killed after a random delay, then the
// parent reads the file. A mixture, a short file or none at all fails the test.
TEST_F(StageRecordWrites, ARecordWriteKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole)
{
    std::vector<uint8_t> versions[2];
    for (int v = 0; v < 2; ++v) {
        CurrentStageRecord = Filled(v + 1);
        ASSERT_EQ(SaveStageRecordFile(stage.c_str()), FILE_OK);
        versions[v] = ReadFileBytes(record);
    }
    // Equal versions would make the old-or-new check below meaningless.
    ASSERT_NE(versions[0], versions[1]);
    auto seconds = [] {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
    };
    std::mt19937 random(99);
    const double start = seconds();
    int kills = 0;
    // Stops after 40 kills or about 3 seconds, whichever comes first, so a slow machine does not
    // hold up the run.
    for (; kills < 40 && seconds() - start < 3.0; ++kills) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Has no way out on purpose: a forked child that left the loop would go on running the
            // remaining tests.
            for (int round = 0;; ++round) {
                CurrentStageRecord = Filled(round % 2 + 1);
                SaveStageRecordFile(stage.c_str());
            }
        }
        // Waits 0 to 2999 microseconds, so kills fall at different points of a save.
        usleep(random() % 3000);
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing is still writing when the file is read.
        waitpid(child, &status, 0);
        // A child killed before finishing its first save leaves the file as it was, which also
        // counts as whole.
        const std::vector<uint8_t> now = ReadFileBytes(record);
        ASSERT_TRUE(now == versions[0] || now == versions[1]) << "kill " << kills << ": " << now.size();
        RemoveStaleWriteTemporaries(ProgramDirectory);
        ASSERT_TRUE(NoTemporaries());
    }
    // Guards against the time limit ending the loop after too few kills to mean anything.
    EXPECT_GE(kills, 10);
}

}  // namespace
