#pragma once
// The reads of one short operation as one read of the file.

#include "platform/dao/dao.h"

#include <memory>

namespace dao {

// While one stands, the reads through the database's connection are one read transaction: they
// see the file as it stood at the first of them, and cost one transaction's opening instead of
// one each, the design being looked at once. A write through the connection ends it first (the
// write and what follows see the others' commits as usual); inside a transaction of the
// workspace that has written, it does nothing, and so under the rollback journal (a folder on the
// network), where a read transaction would keep the others' commits out. For the reads of one
// operation (opening a list, loading a record): the others' changes are not seen under it.
class LectureGroupee
{
public:
    explicit LectureGroupee(const Database& db);
    ~LectureGroupee();
    LectureGroupee(const LectureGroupee&) = delete;
    LectureGroupee& operator=(const LectureGroupee&) = delete;

private:
    std::shared_ptr<detail::BaseImpl> m_b;
};

// What a copy of the file's contents kept in memory must match to be trusted: it changes whenever
// the file may have changed (a commit by any connection, a write or a rollback of this one, a
// design change), and differs between two connections. Taking it looks at the file (one short
// statement; none inside a grouped read that has looked already).
struct EtatFichier
{
    quint64 connexion = 0; // 0: the database is not open
    quint64 commits = 0;
    quint64 ecritures = 0;
    bool operator==(const EtatFichier&) const = default;
};
EtatFichier etatFichier(const Database& db);

} // namespace dao
