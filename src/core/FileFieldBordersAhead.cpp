/*
 * The constructor reads a file's borders and enters the object in a shared list, which Find
 * searches by database address and exact file name. The destructor takes it out again, so a
 * pointer from Find must not outlive its object.
 */
#include "core/FileFieldBordersAhead.h"

#include "core/FileFieldsMove.h"
#include "core/dao/Database.h"

#include <exception>
#include <utility>

FileFieldBordersAhead::FileFieldBordersAhead(Database &db, QString file)
    : db_(&db), file_(std::move(file)), batches_(QStringList())
{
    if (!db.InTransaction()) {
        try {
            batches_ = FileFieldsMove::ReadBatches(db, file_);
            read_ = true;
        } catch (const std::exception &) {
            // The move reads them again inside its change and reports what
            // fails there.
        }
    }
    // Entered even when nothing was read; Find passes over it while read_ is false.
    Living().append(this);
}

FileFieldBordersAhead::~FileFieldBordersAhead() { Living().removeAll(this); }

const KeyBatches *FileFieldBordersAhead::Find(const Database &db, const QString &file)
{
    for (const FileFieldBordersAhead *ahead : Living())
        if (ahead->read_ && ahead->db_ == &db && ahead->file_ == file)
            return &ahead->batches_;
    return nullptr;
}

QList<FileFieldBordersAhead *> &FileFieldBordersAhead::Living()
{
    static QList<FileFieldBordersAhead *> living;
    return living;
}
