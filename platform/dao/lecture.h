#pragma once
// The reads of one short operation as one read of the file.

#include "platform/dao/dao.h"

#include <memory>

namespace dao {

// While one stands, the reads through the database's connection are one read transaction: they
// see the file as it stood at the first of them, and cost one transaction's opening instead of
// one each, the design being looked at once. A write through the connection ends it first (the
// write and what follows see the others' commits as usual); inside a transaction of the
// workspace that has written, it does nothing. For the reads of one operation (opening a list,
// loading a record), never held across a user's wait: the others' changes are not seen under it.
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

} // namespace dao
