// A workstation posting vouchers for the numbering test: it opens company SOC1 of the data folder
// as the program does and, once told "go", posts `nombre` sales vouchers of three lines in journal
// VE, one in two through EcritPiece and the other as the entry window does (the header with the
// reference proposed from the journal's last one, then the lines one by one).
//
//     vz_entry_aide RACINE DONNEES NOMBRE
//
// Answers "pret" once opened, "fini <failures>" at the end, and waits for its input to close.

#include "company/taches.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "entry/reference.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/operations.h"
#include "platform/win/machine.h"
#include "session/acces.h"
#include "tests/entry/aide/ouverture.h"
#include "tests/support/aide.h"

#include <QCoreApplication>

namespace {

entry::LigneEcriture ligne(const QString& compte, double montant, const QString& reference)
{
    entry::LigneEcriture l;
    entry::InitLigneEcriture(l);
    l.Compte = compte;
    l.Sens = montant < 0 ? -1 : 1;
    l.Montant = vb::Currency::fromDouble(std::abs(montant));
    l.Reference = reference;
    return l;
}

QString derniereReference()
{
    const vb::Variant r
        = core::ValeurRequete(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VE'"));
    return r.isNull() ? QString() : vb::CStr(r);
}

QList<entry::LigneEcriture> lignes(const QString& reference, int i)
{
    const double ht = 100 + i;
    return { ligne(QStringLiteral("411000"), ht * 1.2, reference),
        ligne(QStringLiteral("706000"), -ht, reference),
        ligne(QStringLiteral("445710"), -ht * 0.2, reference) };
}

// As the entry window: a new voucher's header reserved for this workstation, then its lines.
bool commeLaFenetre(int i, const vb::Variant& date)
{
    entry::EntetePiece e;
    entry::InitEntetePiece(e);
    e.Journal = QStringLiteral("VE");
    e.Date = date;
    QString reference = entry::ReferenceSuivante(derniereReference());
    if (!entry::EcritEntetePiece(e, nullptr, nullptr, { true, false, true, QStringLiteral("V") }))
        return false;
    bool ok = true;
    for (entry::LigneEcriture& l : lignes(reference, i)) {
        l.Piece = e.Piece;
        l.Journal = e.Journal;
        l.Date = date;
        l.Reference = reference;
        ok = entry::EcritLigneEcriture(l, nullptr, nullptr, { true }) && ok;
        reference = vb::CStr(l.Reference);
    }
    session::LibereOptionContexte(entry::OptionPieceEditee, QString::number(e.Piece));
    return ok;
}

bool parEcritPiece(int i, const vb::Variant& date)
{
    entry::EntetePiece e;
    entry::InitEntetePiece(e);
    e.Journal = QStringLiteral("VE");
    e.Date = date;
    QList<entry::LigneEcriture> l = lignes(entry::ReferenceSuivante(derniereReference()), i);
    return entry::EcritPiece(e, l);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 4) return 2;
    const QStringList a = application.arguments();
    if (!ouvreSoc1(a.at(1), a.at(2))) return 3;
    core::EcranScript ecran;
    const int nombre = a.at(3).toInt();
    vztest::repond(QStringLiteral("pret"));
    char c;
    while (::read(0, &c, 1) > 0 && c != '\n') { }
    int echecs = 0;
    for (int i = 0; i < nombre; ++i) {
        const vb::Variant date = vb::DateSerial(i % 2 ? 2007 : 2008, 1 + i % 12, 1 + i % 28);
        if (!(i % 2 ? commeLaFenetre(i, date) : parEcritPiece(i, date))) ++echecs;
    }
    echecs += ecran.boites().size();
    vztest::repond(QStringLiteral("fini ") + QString::number(echecs));
    vztest::attendFinEntree();
    fermeSoc1();
    return 0;
}
