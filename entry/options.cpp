// The entry options of a journal.

#include "entry/options.h"

#include "company/preferences.h"
#include "core/divers.h"
#include "platform/vb/dates.h"

namespace entry {

namespace {

    // Only a capital "O" on its own turns an option on; an empty value or "N" reads as off.
    bool oui(const QString& valeur) { return valeur == QLatin1String("O"); }

    // A null code marks the one row whose value is a character and not a flag, so the loop has to
    // test the code before using it.
    struct Lecture
    {
        const char* code;
        int index;
        bool duJournal;
    };

    // The order the window reads them in: the company's options first, then the journal's.
    constexpr Lecture kLectures[] = {
        { "E40", option::E40, false },
        { "E41", option::E41, false },
        { "E91", option::E91, false },
        { "E90", option::E90, false },
        { "E33", option::E33, true },
        { "E20", option::E20, true },
        { "E21", option::E21, true },
        { "E32", option::E32, true },
        { "EREF", option::EREF, true },
        { nullptr, 0, true }, // E28, the label mode
        { "E22", option::E22, true },
        { "E23", option::E23, true },
        { "EDEBCRE", option::EDEBCRE, true },
        { "E29", option::E29, true },
        { "E30", option::E30, true },
        { "E31", option::E31, true },
        { "E35", option::E35, true },
    };

} // namespace

OptionsSaisie ChargeOptionsSaisie(const QString& journal, const QString& typeJournal)
{
    OptionsSaisie o;
    for (const Lecture& l : kLectures) {
        if (!l.code) {
            const QString mode = company::GetPref(QStringLiteral("E28"), journal);
            o.modeLibelle = mode.isEmpty() ? QChar() : mode.at(0);
            continue;
        }
        // A company option is asked for with an empty journal code, a journal option with the
        // journal's own.
        const QString valeur = company::GetPref(QString::fromLatin1(l.code), l.duJournal ? journal : QString());
        o.fixe(l.index, oui(valeur));
    }
    // The loop has already stored E35 as read, so this has to come after it: in a journal of type
    // "V", an "O" set -1 and is put back to 0 here.
    if (typeJournal != QLatin1String("T")) o.fixe(option::E35, false);
    o.decor = oui(company::GetPref(QStringLiteral("ECLIG21"), journal));
    const QString bande = company::GetPref(QStringLiteral("ECPTYPE"), journal);
    // Any value other than "S" or "E", the empty one included, gives the normal band.
    o.modeBandeau = bande == QLatin1String("S") ? bandeau::Simple
        : bande == QLatin1String("E")          ? bandeau::Etendu
                                               : bandeau::Normal;
    o.fixe(option::EENT, oui(company::GetPref(QStringLiteral("EENT"), journal)));
    o.lues = true;
    return o;
}

QString FormatJourSaisie(const vb::Variant& mois)
{
    const vb::Variant fin = core::FinDeMois(mois);
    // The day of the month's end is its number of days. Without a usable month end the limit is
    // 31, which gives "2.0;>1;<31;R".
    const int dernier = vb::IsEmpty(fin) ? 31 : vb::Day(fin);
    return QStringLiteral("2.0;>1;<%1;R").arg(dernier);
}

} // namespace entry
