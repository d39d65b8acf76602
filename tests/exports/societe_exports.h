#pragma once
// A company whose books are sent to the accountant: its record (a long accented name), three
// journals (purchases AC, bank BQ with no line in January, sales VE), vouchers and lines written
// row by row so that zero, negative and account-less lines can be had; the export is made on
// 3 January 2008 at 09:05.

#include "exports/edificas.h"
#include "core/etat.h"
#include "platform/codepage/codepage.h"
#include "tests/entry/societe_ecritures.h"

#include <QFile>

class SocieteExports : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        vb::Horloge::fixe(vb::DateVB(vb::DateSerial(2008, 1, 3).serie + vb::TimeSerial(9, 5, 0).serie));
        core::dossier().DateDebutExercices = vb::Variant(vb::DateSerial(2007, 1, 1));
        core::dossier().DateFinExercices = vb::Variant(vb::DateSerial(2008, 12, 31));
        core::dossier().MonnaieDossier = QStringLiteral("E");
        execute(QStringLiteral("INSERT INTO DefSte (Nom, Adresse, Siret) VALUES ('Société Générale des Études de Marché Réunies', "
                               "'12 rue de l''Église', '12345678900012')"));
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"));
        journal(QStringLiteral("VE"), QStringLiteral("V"));
    }

    // A voucher header (validated unless told: 2 validated, 1 brouillard, 0 simulation); its number.
    long piece(const QString& journal, int jour, int mois, int annee, int etat = 2)
    {
        const long n = ++m_piece;
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat) VALUES (%1, '%2', #%3/%4/%5#, %6)")
                    .arg(n)
                    .arg(journal)
                    .arg(mois)
                    .arg(jour)
                    .arg(annee)
                    .arg(etat));
        return n;
    }
    // A line of that voucher: its number.
    long ligneEcriture(long piece, const QString& journal, const QString& compte, double montant, int sens,
        const QString& libelle, int jour, int mois, int annee, int report = 0)
    {
        const long n = ++m_ligne;
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, LibManu, FlReport) "
                               "VALUES (%1, %2, '%3', '%4', #%5/%6/%7#, %8, %9, '%10', %11)")
                    .arg(n)
                    .arg(piece)
                    .arg(journal, compte)
                    .arg(mois)
                    .arg(jour)
                    .arg(annee)
                    .arg(montant)
                    .arg(sens)
                    .arg(QString(libelle).replace(u'\'', QStringLiteral("''")))
                    .arg(report));
        return n;
    }

    // The usual books: a purchase and a sale in January 2008, with a zero line, a negative debit
    // and a line without account.
    void ecritures()
    {
        const long a = piece(QStringLiteral("AC"), 2, 1, 2008);
        ligneEcriture(a, QStringLiteral("AC"), QStringLiteral("607000"), 100, 1, QStringLiteral("Achat de marchandises é"), 2, 1, 2008);
        ligneEcriture(a, QStringLiteral("AC"), QStringLiteral("401000"), 100, -1, QStringLiteral("Fournisseur Dupré"), 2, 1, 2008);
        ligneEcriture(a, QStringLiteral("AC"), QStringLiteral("607000"), 0, 1, QStringLiteral("Ligne nulle"), 2, 1, 2008);
        const long v = piece(QStringLiteral("VE"), 3, 1, 2008);
        ligneEcriture(v, QStringLiteral("VE"), QStringLiteral("411000"), 120, 1,
            QStringLiteral("Libellé de trente et un caracte"), 3, 1, 2008);
        ligneEcriture(v, QStringLiteral("VE"), QStringLiteral("706000"), 107.5, -1, QStringLiteral("Vente"), 3, 1, 2008);
        ligneEcriture(v, QStringLiteral("VE"), QStringLiteral("445710"), -12.5, 1, QStringLiteral("Avoir de TVA"), 3, 1, 2008);
        ligneEcriture(v, QStringLiteral("VE"), QString(), 55, 1, QStringLiteral("Sans compte"), 3, 1, 2008);
    }

    QString chemin(const QString& nom) const { return donnees() + u'/' + nom; }
    static QByteArray contenu(const QString& fichier)
    {
        QFile f(fichier);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file's lines, without their CR LF; a line not ended by CR LF is kept with a mark.
    static QStringList lignes(const QString& fichier)
    {
        QStringList l;
        const QByteArray b = contenu(fichier);
        qsizetype debut = 0;
        while (debut < b.size()) {
            const qsizetype fin = b.indexOf("\r\n", debut);
            if (fin < 0) {
                l << QStringLiteral("<sans CR LF>") + codepage::fromCp1252(b.mid(debut));
                break;
            }
            l << codepage::fromCp1252(b.mid(debut, fin - debut));
            debut = fin + 2;
        }
        return l;
    }
    static QStringList codes(const QStringList& l)
    {
        QStringList c;
        for (const QString& x : l)
            c << x.left(5);
        return c;
    }
    // Positions from 1, as the record tables give them.
    static QString zone(const QString& ligne, int debut, int fin) { return ligne.mid(debut - 1, fin - debut + 1); }

private:
    long m_piece = 0;
    long m_ligne = 0;
};
