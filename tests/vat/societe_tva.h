/*
 * Builds on the register company the data a VAT return is computed from, and drives the first
 * steps of the return itself. A test posts vouchers, marks or registers their encashment VAT and
 * ties rubrics to account roots, then calls preparation() or selection(), which create the
 * declaration's header and read what was posted. The helpers write straight to the tables with
 * SQL, except for vouchers, which go through the entry code. Result files are written apart, in a
 * temporary directory that lives as long as the test.
 */
#pragma once
// The company of the register with what a VAT return reads: the miscellaneous journal OD (type
// D), the deductible VAT 445660 (19.6 %), the credit carried 445670, the intra-community VAT
// 445200 (19.6 %) whose base root is 6071, the VAT 445510 and the products 706100 and 706200;
// the return's preparation for a regime and period, and a result file as the library writes it.

#include "core/etat.h"
#include "core/modbase.h"
#include "platform/codepage/codepage.h"
#include "platform/jetsql/quote.h"
#include "platform/win/chemins.h"
#include "tests/vat/societe_registre.h"
#include "vat/codes.h"
#include "vat/declaration.h"
#include "vat/preparation.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class SocieteTVA : public SocieteRegistre
{
protected:
    void SetUp() override
    {
        SocieteRegistre::SetUp();
        journal(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("M"));
        // The accounts added here leave FlCenc unset, so the encashment accounts remain the three
        // created by the base class.
        compte(QStringLiteral("445660"), QStringLiteral("TxTVA"), QStringLiteral("19.6"));
        compte(QStringLiteral("445661"), QStringLiteral("TxTVA"), QStringLiteral("19.6"));
        compte(QStringLiteral("445670"));
        compte(QStringLiteral("445200"), QStringLiteral("TxTVA"), QStringLiteral("19.6"));
        compte(QStringLiteral("445510"));
        compte(QStringLiteral("706100"));
        compte(QStringLiteral("706200"));
        execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES ('445200', '6071')"));
    }

    vat::PreparationTVA preparation(const QString& regime, const QString& periode)
    {
        vat::PreparationTVA p;
        p.Regime = regime;
        // The header is created here, not looked up: the action is Nouvelle and the reference is
        // made from the regime and period. A failure is reported but the preparation is still
        // returned, so later checks may fail in its wake.
        EXPECT_TRUE(vat::GereEnteteTVA(p.Declaration, vat::ActionEntete::Nouvelle,
            vat::ReferenceDeclaration(regime, vb::Variant(periode))));
        return p;
    }
    vat::SelectionTVA selection(const QString& regime, const QString& periode)
    {
        // Goes through preparation(), so each call asks for a new header as well. A test that
        // needs both objects can take SelectionDe of the preparation it already holds.
        return vat::SelectionDe(preparation(regime, periode));
    }
    // A declaration recorded before, with its rubric JC.
    void declarationAnterieure(const QString& reference, const vb::DateVB& debut, const QString& jc)
    {
        // The one date fills DateDebut, DateFin and DateTVA alike, and the header is marked as
        // edited. It is inserted before the rubric line, which is attached to it through the code
        // obtained from its reference.
        execute(QStringLiteral(
            "INSERT INTO EnteteTVA (Reference, DateDebut, DateFin, DateTVA, Edition) VALUES (%1, %2, %2, %2, "
            "True)")
                    .arg(jetsql::sqlTexte(reference), jetsql::sqlDate(debut)));
        execute(QStringLiteral(
            "INSERT INTO LigneTVA (CodeTVA, CodeImprime, CodeRubrique, ValeurXML, Force) VALUES (%1, "
            "'CA3', 'JC', '%2', False)")
                    .arg(vat::CodeDeclaration(reference))
                    .arg(jc));
    }
    void societe(const QString& nom)
    {
        // Keeps DefSte at one row: the first call inserts it and later ones rename it. The UPDATE
        // has no condition and relies on that.
        if (nombre(QStringLiteral("DefSte")) == 0)
            execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES (") + jetsql::sqlTexte(nom) + u')');
        else
            execute(QStringLiteral("UPDATE DefSte SET Nom = ") + jetsql::sqlTexte(nom));
    }
    void racineRubrique(
        const QString& rubrique, const QString& racine, const char* categorie, int sens, bool cumul = false)
    {
        execute(QStringLiteral(
            "INSERT INTO LigneRubriqueTVA (CodeRubrique, Racine, TypeTaux, CategorieAV, Sens, ModeCumul) "
            "VALUES ('%1', '%2', 9, '%3', %4, %5)")
                    .arg(rubrique, racine, QString::fromLatin1(categorie))
                    .arg(sens)
                    .arg(cumul ? QStringLiteral("True") : QStringLiteral("False")));
    }
    // A voucher whose lines on 4457 carry VAT on encashments; its lines.
    QList<long> encaissement(const QString& code, const QList<QPair<const char*, double>>& l,
        const vb::Variant& date = vb::DateSerial(2008, 2, 12))
    {
        // The voucher is found again from its first line's number, so `l` must hold at least one
        // line. The pattern uses Jet's * wildcard and takes in every account starting with 4457,
        // 445790 included.
        const QList<long> n = piece(code, l, QStringLiteral("R1"), date);
        execute(QStringLiteral("UPDATE Ecritures SET FlEnc = True WHERE Compte LIKE '4457*' AND Piece = ")
            + QString::number(pieceDe(n.at(0))));
        return n;
    }
    // Unlike registre(), this sets DateTVA, and it leaves DeclarationTVA empty, so the row belongs
    // to no declaration yet.
    void ligneRegistre(long numero, const QString& compte, double montant, const vb::DateVB& date)
    {
        execute(
            QStringLiteral("INSERT INTO TVAEncaissement (NumeroEcriture, Compte, Montant, TypeDoc, DateTVA, "
                           "DeclarationTVA) VALUES (%1, '%2', %3, 'F', %4, '')")
                .arg(numero)
                .arg(compte)
                .arg(montant)
                .arg(jetsql::sqlDate(date)));
    }
    long lignes(const QString& sql)
    {
        // The query is wrapped as a subquery, so it must be a bare SELECT without a closing
        // semicolon.
        return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM (") + sql + u')'));
    }
    QString declarationDe(long numeroLigne)
    {
        // The declaration is kept on the voucher's header, so any line of the same voucher gives
        // the same answer.
        return vb::CStr(valeur(QStringLiteral("SELECT DeclarationTVA FROM EcrEnt WHERE Piece = ")
            + QString::number(pieceDe(numeroLigne))));
    }

    // A result file of those (imprimé, rubric, value) triples, in the bytes the library writes.
    QString resultat(const QList<QStringList>& rubriques)
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><RESULTATTVA>";
        // Each entry needs three values; a fourth, when present, becomes FORCE, which is otherwise
        // 0. VALEUR is encoded in cp1252 although the prologue names ISO-8859-1, which matters for
        // characters such as the euro sign, byte 0x80 in cp1252.
        for (const QStringList& r : rubriques)
            xml += "<RUBRIQUE CODEIMPRIME=\"" + r.at(0).toLatin1() + "\" CODERUBRIQUE=\"" + r.at(1).toLatin1()
                + "\" VALEUR=\"" + codepage::toCp1252(r.at(2)) + "\" FORCE=\""
                + (r.size() > 3 ? r.at(3).toLatin1() : "0") + "\" />";
        xml += "</RESULTATTVA>";
        // The counter gives res1.xml, res2.xml and so on, so a second result does not overwrite
        // the first within a test.
        const QString chemin = m_resultats.filePath(QStringLiteral("res%1.xml").arg(++m_numeroResultat));
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        return chemin;
    }

private:
    // Removed with the fixture, which is built anew for each test, so a path returned by
    // resultat() must not be kept beyond it.
    QTemporaryDir m_resultats;
    int m_numeroResultat = 0;
};
