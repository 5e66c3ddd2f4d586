// The project group reader on arbitrary files: it never crashes; a file it
// refuses leaves the caller's tree as it was; a tree it reads is written and
// read back to the same file text and tree.

#include "FuzzSupport.h"
#include "ProjectGroups.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::scratch();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::scratch() + QStringLiteral("/group.qlp");
    fuzz::writeFile(path, fuzz::bytes(data, size));
    const ProjectGroups::Tree before{{QStringLiteral("untouched"), true, {}}};
    ProjectGroups::Tree tree = before;
    QString error;
    if (!ProjectGroups::load(path, tree, error)) {
        fuzz::check(tree == before, "a refused file changed the tree");
        fuzz::check(!error.isEmpty(), "a refused file gave no reason");
        return 0;
    }
    const QString text = ProjectGroups::format(tree);
    ProjectGroups::Tree again;
    fuzz::check(ProjectGroups::parse(text, again, error), "a written group file is refused", error);
    fuzz::check(ProjectGroups::format(again) == text, "a written group file reads back otherwise",
                text);
    // What save() writes (written through QSaveFile, whose flush to disk
    // would slow every run down).
    ProjectGroups::Tree saved;
    fuzz::check(ProjectGroups::parse(ProjectGroups::decode(ProjectGroups::encode(tree)), saved,
                                     error) &&
                    saved == again,
                "a saved group file reads back otherwise", text);
    return 0;
}
