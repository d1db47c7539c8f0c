#pragma once
// Runs code while every block that malloc hands out (calloc's excepted) comes filled with one
// byte, so that memory a decoder allocates and never writes shows as that byte. Running the same
// decoding under two bytes and comparing the results finds pixels that depend on what happened
// to be in memory, which the sanitizers do not report. Under AddressSanitizer through its
// allocation hook (for blocks below 64 KiB, which calloc clears after the hook), else through
// glibc's perturbation of malloc.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own entry (GCC installs no header that declares it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace FilledAllocations {

// The two bytes a test compares (glibc cannot fill with 0xFF).
constexpr unsigned char FirstFill = 0x5A;
constexpr unsigned char SecondFill = 0xA5;

inline std::atomic<int> Fill{-1};

#if defined(__SANITIZE_ADDRESS__)
inline void OnMalloc(const volatile void* block, std::size_t size)
{
    const int fill = Fill.load(std::memory_order_relaxed);
    if (fill >= 0 && block && size < 64 * 1024)
        std::memset(const_cast<void*>(block), fill, size);
}
inline void OnFree(const volatile void*)
{
}
#endif

// The function's result, computed while new blocks come filled with the byte.
template <typename F>
auto Run(unsigned char fill, F&& function)
{
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    if (!installed)
        throw std::runtime_error("the sanitizer took no allocation hook");
    Fill = fill;
#else
    mallopt(M_PERTURB, fill ^ 0xFF);
#endif
    auto result = std::forward<F>(function)();
    Fill = -1;
#if !defined(__SANITIZE_ADDRESS__)
    mallopt(M_PERTURB, 0);
#endif
    return result;
}

} // namespace FilledAllocations
