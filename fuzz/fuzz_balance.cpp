// The balance import's reader: any bytes read as a ";" file of accounts; every line taken holds
// an account of 9 characters (not of classes 6 or 7), a label of 30 characters and one net
// amount, the other "0"; the kept lines' totals are summed without overflow or refused.

#include "commun.h"

#include "exports/importbalance.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const exports::LectureBalance l = exports::LitBalance(octets);
    if (!l.erreur.isEmpty() && !l.lignes.isEmpty()) std::abort();
    for (const exports::LigneBalance& ligne : l.lignes) {
        if (ligne.compte.size() != 9 || ligne.libelle.size() != 30) std::abort();
        if (ligne.compte.startsWith(u'6') || ligne.compte.startsWith(u'7')) std::abort();
        const bool debit = ligne.montantDebit.raw() > 0, credit = ligne.montantCredit.raw() > 0;
        if (debit == credit || ligne.montantDebit.raw() < 0 || ligne.montantCredit.raw() < 0) std::abort();
    }
    const QList<exports::LigneBalance> retenues = exports::LignesRetenues(l.lignes);
    if (retenues.size() > l.lignes.size()) std::abort();
    (void)exports::Totaux(retenues);
    return 0;
}
