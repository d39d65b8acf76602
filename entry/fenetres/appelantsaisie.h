#pragma once
// A window that opens the entry window on one of its vouchers and shows entries (the account
// consultation): the entry window tells it to read them again after each change it makes (a line
// written or deleted, a balancing line, a header written, the voucher deleted).

namespace entry {

class AppelantSaisie
{
public:
    virtual ~AppelantSaisie() = default;
    // The entries shown are to be read again; `oublie`: the query is built anew.
    virtual void prForcerRefreshSql(bool oublie) = 0;
};

} // namespace entry
