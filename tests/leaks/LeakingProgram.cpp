// SPDX-License-Identifier: GPL-3.0-or-later
// A program that leaks on purpose, one kind of leak per argument, so that a test can show that
// the leak checker still reports leaks of ours under the suppressions in tests/lsan.supp.
#include <QObject>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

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
    object = nullptr;
}

/// A structure of ours made with new and never deleted.
TAVRIX_LEAKING void leakEntry()
{
    auto* entry = new Entry{std::rand(), QString::number(std::rand()).repeated(40)};
    std::printf("%d\n", int(entry->name.size()));
    entry = nullptr;
}

} // namespace tavrix::test

int main(int argc, char** argv)
{
    const char* kind = argc > 1 ? argv[1] : "";
    if (std::strcmp(kind, "string") == 0) {
        tavrix::test::leakStringCharacters();
    } else if (std::strcmp(kind, "object") == 0) {
        tavrix::test::leakObject();
    } else if (std::strcmp(kind, "entry") == 0) {
        tavrix::test::leakEntry();
    } else {
        std::fprintf(stderr, "usage: %s string|object|entry\n", argv[0]);
        return 2;
    }
    return 0;
}
