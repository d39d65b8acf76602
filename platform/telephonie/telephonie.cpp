#include "platform/telephonie/telephonie.h"

namespace telephonie {

namespace {
    QorPhone g_sansTelephonie;
    QorSMS g_sansSMS;
    QorPhone* g_telephonie = &g_sansTelephonie;
    QorSMS* g_sms = &g_sansSMS;
} // namespace

QorPhone& qorPhone()
{
    return *g_telephonie;
}

void installeQorPhone(QorPhone* bibliotheque)
{
    g_telephonie = bibliotheque ? bibliotheque : &g_sansTelephonie;
}

QorSMS& qorSMS()
{
    return *g_sms;
}

void installeQorSMS(QorSMS* bibliotheque)
{
    g_sms = bibliotheque ? bibliotheque : &g_sansSMS;
}

} // namespace telephonie
