#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/DGUID.h>
#include <kernix/DGlobal.h>

#include <gtest/gtest.h>

#include <QBuffer>

#include <cerrno>
#include <cstring>

TEST(Exceptions, ThrowHelpers)
{
    EXPECT_NO_THROW(DThrowErrorException(0));
    EXPECT_THROW(DThrowErrorException(ENOENT), DErrorException);
    DGlobalSetLastError(0);
    EXPECT_NO_THROW(DThrowGlobalException());
    DGlobalSetLastError(ENOMEM);
    try {
        DThrowGlobalException();
        FAIL();
    } catch (const DGlobalException& e) {
        EXPECT_EQ(e.GetError(), unsigned(ENOMEM));
        EXPECT_FALSE(e.GetErrorMessage().isEmpty());
    }
    DGlobalSetLastError(0);
    try {
        DThrowGenericException("Testo");
    } catch (const DException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "Testo");
        EXPECT_STREQ(e.what(), "Testo");
    }
}

TEST(Global, AllocKeepsLargerBlockUnlessExact)
{
    void* h = nullptr;
    DGlobalAlloc(h, 200, 0, DGMEM_MOVEABLE | DGMEM_ZEROINIT);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(DGlobalSize(h), 200u);
    auto* bytes = static_cast<unsigned char*>(DGlobalLock(h));
    EXPECT_EQ(bytes[199], 0);
    DGlobalUnlock(h);

    DGlobalAlloc(h, 100, 0, DGMEM_MOVEABLE);
    EXPECT_EQ(DGlobalSize(h), 200u);
    DGlobalAlloc(h, 100, 1, DGMEM_MOVEABLE);
    EXPECT_EQ(DGlobalSize(h), 100u);

    DGlobalAlloc(h, 0, 0, 0);
    EXPECT_NE(h, nullptr);
    DGlobalAlloc(h, 0, 1, 0);
    EXPECT_EQ(h, nullptr);
}

TEST(Global, FreeUnlocksAndBadHandlesRaise)
{
    void* h = nullptr;
    DGlobalAlloc(h, 10, 0, DGMEM_MOVEABLE);
    DGlobalLock(h);
    DGlobalLock(h);
    EXPECT_EQ(DGlobalLockCount(h), 2u);
    // A locked block cannot move.
    EXPECT_THROW(DGlobalAlloc(h, 20, 1, DGMEM_MOVEABLE), DGlobalException);
    EXPECT_EQ(DGlobalSize(h), 10u);
    void* stale = h;
    DGlobalFree(h);
    EXPECT_EQ(h, nullptr);
    EXPECT_THROW(DGlobalLock(stale), DGlobalException);
    EXPECT_EQ(DGlobalGetLastError(), unsigned(EINVAL));
    EXPECT_EQ(DGlobalLock(nullptr), nullptr);
    EXPECT_NO_THROW(DGlobalUnlock(nullptr));
    EXPECT_NO_THROW(DGlobalFree(h));

    void* unlocked = nullptr;
    DGlobalAlloc(unlocked, 4, 0, 0);
    EXPECT_THROW(DGlobalUnlock(unlocked), DGlobalException);
    DGlobalFree(unlocked);
}

TEST(Global, CopyAndOwner)
{
    void* source = nullptr;
    DGlobalAlloc(source, 4, 0, DGMEM_MOVEABLE);
    std::memcpy(DGlobalLock(source), "abcd", 4);
    DGlobalUnlock(source);

    void* target = nullptr;
    DGlobalAlloc(target, 16, 0, DGMEM_MOVEABLE);
    DGlobalCopy(target, source, -1);
    EXPECT_EQ(DGlobalSize(target), 16u);
    EXPECT_EQ(std::memcmp(DGlobalLock(target), "abcd", 4), 0);
    DGlobalUnlock(target);
    EXPECT_EQ(DGlobalLockCount(source), 0u);
    DGlobalFree(target);

    DGlobal a(source);
    DGlobal b;
    b = a;
    EXPECT_NE(static_cast<void*>(a), static_cast<void*>(b));
    EXPECT_EQ(b.GetSize(), 4u);
    void* detached = b.Detach();
    EXPECT_TRUE(b.IsNull());
    EXPECT_EQ(b.GetSize(), 0u);
    DGlobalFree(detached);
}

TEST(Guid, TextForms)
{
    QUuid guid;
    EXPECT_EQ(DGUIDFromText("{88d969c0-f192-11d4-a65f-0040963251e5}", guid), 1);
    EXPECT_EQ(DGUIDToText(guid), "{88D969C0-F192-11D4-A65F-0040963251E5}");
    const char* wrong[] = {
        "{88D969C0-F19-211D4-A65F-0040963251E5}",
        "88D969C0-F192-11D4-A65F-0040963251E5",
        "{88D969C0-F192-11D4-A65F-0040963251EG}",
        "",
    };
    for (const char* text : wrong) {
        QUuid g = QUuid::createUuid();
        EXPECT_EQ(DGUIDFromText(text, g), 0) << text;
        EXPECT_TRUE(DGUIDIsNull(g)) << text;
    }
    QUuid g = QUuid::createUuid();
    EXPECT_EQ(DGUIDFromText(static_cast<const char*>(nullptr), g), 0);
    EXPECT_TRUE(DGUIDIsNull(g));

    QUuid a, b;
    DGUIDGenerate(a);
    DGUIDGenerate(b);
    EXPECT_FALSE(DGUIDIsNull(a));
    EXPECT_FALSE(DGUIDIsEqual(a, b));
    b = a;
    EXPECT_TRUE(DGUIDIsEqual(a, b));
    DGUIDSetNull(b);
    EXPECT_TRUE(DGUIDIsNull(b));

    // In a stream: the bytes as they lie in memory, bit-identical after reading.
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    {
        DArchive ar(&file, DArchive::store);
        ar << guid;
    }
    EXPECT_EQ(file.data().toHex(), "c069d98892f1d411a65f0040963251e5");
    file.seek(0);
    DArchive ar(&file, DArchive::load);
    QUuid back;
    ar >> back;
    EXPECT_TRUE(DGUIDIsEqual(back, guid));
}
