// SPDX-License-Identifier: GPL-3.0-or-later
// A program that leaks on purpose, one kind of leak per argument, so that a test can show that
// the leak checker still reports leaks of ours under the suppressions in tests/lsan.supp.
//
// Each leak is made on a thread of its own that has ended before the program does. The checker
// looks for pointers in the registers and stacks of the threads still running when it scans at
// exit, and an ended thread's are gone: whatever copies of the pointer the optimiser kept, none
// is where the checker looks, so the leak is reported on every run.
#include <QObject>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace tavrix::test {

struct Entry
{
    int id = 0;
    QString name;
};

// Kept from being inlined so that the function shows by name in the leak's stack.
#define TAVRIX_LEAKING __attribute__((noinline))

/// A string whose owner's memory is given back without the string's destructor: the string's
/// characters, allocated inside Qt, are left with nothing pointing at them.
TAVRIX_LEAKING void leakStringCharacters()
{
    void* place = std::malloc(sizeof(QString));
    auto* text = new (place) QString(QString::number(std::rand()).repeated(40));
    std::printf("%d\n", int(text->size()));
    std::free(place);
}

/// An object made with new and never deleted.
TAVRIX_LEAKING void leakObject()
{
    auto* object = new QObject;
    object->setObjectName(QStringLiteral("forgotten"));
    std::printf("%d\n", int(object->objectName().size()));
}

/// A structure of ours made with new and never deleted.
TAVRIX_LEAKING void leakEntry()
{
    auto* entry = new Entry{std::rand(), QString::number(std::rand()).repeated(40)};
    std::printf("%d\n", int(entry->name.size()));
}

} // namespace tavrix::test

int main(int argc, char** argv)
{
    const char* kind = argc > 1 ? argv[1] : "";
    void (*leak)() = nullptr;
    if (std::strcmp(kind, "string") == 0) {
        leak = tavrix::test::leakStringCharacters;
    } else if (std::strcmp(kind, "object") == 0) {
        leak = tavrix::test::leakObject;
    } else if (std::strcmp(kind, "entry") == 0) {
        leak = tavrix::test::leakEntry;
    } else {
        std::fprintf(stderr, "usage: %s string|object|entry\n", argv[0]);
        return 2;
    }
    std::thread(leak).join();
    return 0;
}
