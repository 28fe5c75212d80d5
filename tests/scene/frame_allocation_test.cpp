#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <new>
#ifdef _WIN32
#include <cstdlib>
#else
#include <dlfcn.h>
#endif

#include "platform/virtual_keys.h"
#include "tests/scene/scene_fixture.h"

// Every operator new of this test program is counted, so a test can tell
// whether the frame allocates. The allocation itself is left to the
// operator new that would have run (the C++ library's, or the sanitizer's),
// so every delete still matches its new.
namespace {

std::atomic<long> allocations{0};

using OperatorNew = void* (*)(std::size_t);

#ifdef _WIN32
// Windows has no next definition to look up, and no sanitizer: the C++
// library's operator new is malloc, which its operator delete frees.
void* allocate(std::size_t size)
{
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

OperatorNew nextOperatorNew(const char*) { return allocate; }
#else
OperatorNew nextOperatorNew(const char* mangledName)
{
    return reinterpret_cast<OperatorNew>(dlsym(RTLD_NEXT, mangledName));
}
#endif

} // namespace

void* operator new(std::size_t size)
{
    static const OperatorNew next = nextOperatorNew("_Znwm");
    ++allocations;
    return next(size);
}

void* operator new[](std::size_t size)
{
    static const OperatorNew next = nextOperatorNew("_Znam");
    ++allocations;
    return next(size);
}

namespace {

class FrameAllocationTest : public SceneTest {
protected:
    // Through all modes, with new texture sizes, the switches and the rate keys.
    void runFrameSequence();
};

void FrameAllocationTest::runFrameSequence()
{
    for (int i = 0; i < 150; ++i) {
        if (i % 50 == 0)
            keyTable[vk::Space] = true;
        keyTable[vk::digit(i % 50 < 25 ? 7 : 8)] = i % 25 == 0;
        keyTable[vk::letter('P')] = i % 40 == 0;
        keyTable[vk::letter('L')] = i % 30 == 0;
        keyTable[vk::NumpadPlus] = i % 20 == 0;
        keyTable[vk::letter('M')] = i % 7 == 0;
        frame(i % 3 == 0 ? 0.05 : 0.01);
    }
}

TEST_F(FrameAllocationTest, RunningFramesAllocateNothing)
{
    // Removed first: mingw's copy_file refuses to overwrite, whatever it is told.
    std::filesystem::remove("data/6kriz.dxf");
    std::filesystem::copy_file(std::filesystem::path(GHOSTTRAIL_SOURCE_DIR) / "data/6kriz.dxf", "data/6kriz.dxf");
    buildScene();
    // The first run lets the GL driver compile a program for every state
    // the frames use (Mesa's llvmpipe allocates while it compiles); the
    // second finds them all made.
    runFrameSequence();
    const long before = allocations;
    runFrameSequence();
    EXPECT_EQ(allocations - before, 0);
}

} // namespace
