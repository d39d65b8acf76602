#include "exchange/ecr.h"

#include "exchange/lectureecx.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/convention.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace exchange {

namespace {

    constexpr int kEntrees = 10; // due dates and analytic entries a line carries at most
    constexpr qsizetype kTampon = 1 << 20; // bytes gathered before a file is written to

    QString texte(QByteArrayView v) { return QString::fromUtf8(v); }

    // A number of the ECX file ("Str" form, or a rate with "," or "."); 0 when none.
    double nombre(QByteArrayView t)
    {
        QByteArray s = t.trimmed().toByteArray();
        s.replace(',', '.');
        return s.toDouble();
    }

    // Right-aligned on `longueur`, with the workstation's separator and the decimals it has.
    QByteArray texteNombre(double x, int longueur, char decimal)
    {
        char tampon[400];
        const int n = std::snprintf(tampon, sizeof tampon, "%.4f", x);
        QByteArray s(tampon, n > 0 && n < int(sizeof tampon) ? n : 0);
        while (s.endsWith('0') && s.contains('.'))
            s.chop(1);
        if (s.endsWith('.')) s.chop(1);
        if (s == "-0") s = "0";
        s.replace('.', decimal);
        return s.rightJustified(longueur, ' ', true);
    }

    // "YYYY-MM-DD" as "DDMMYY"; blanks otherwise.
    QByteArray dateECR(QByteArrayView d)
    {
        if (d.size() != 10 || d[4] != '-' || d[7] != '-') return QByteArray(6, ' ');
        const char j[6] = { d[8], d[9], d[5], d[6], d[2], d[3] };
        return QByteArray(j, 6);
    }

    // A text of the file in Windows-1252, cut to `longueur` characters.
    QByteArray octets(QByteArrayView t, int longueur)
    {
        bool ascii = true;
        for (const char c : t)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii) return t.first(std::min<qsizetype>(t.size(), longueur)).toByteArray();
        return codepage::toCp1252(QString::fromUtf8(t).left(longueur)).left(longueur);
    }

    class Ligne
    {
    public:
        Ligne()
            : m_t(kLongueurLigneECR, ' ')
        {
            m_t += "\r\n";
        }
        void efface() { std::memset(m_t.data(), ' ', kLongueurLigneECR); }
        // From position `debut` (1-based), cut to its length; `t` in Windows-1252.
        void place(int debut, int longueur, QByteArrayView t)
        {
            // An absent attribute is a view without data, which memcpy must not be given.
            if (t.isEmpty()) return;
            std::memcpy(m_t.data() + debut - 1, t.data(), std::min<qsizetype>(t.size(), longueur));
        }
        // A text of the file.
        void placeTexte(int debut, int longueur, QByteArrayView t) { place(debut, longueur, octets(t, longueur)); }
        // The line and its CR LF.
        const QByteArray& octetsLigne() const { return m_t; }

    private:
        QByteArray m_t;
    };

    class Conversion
    {
    public:
        explicit Conversion(const QString& dossier)
            : m_dossier(dossier)
            , m_decimal(char(codepage::cp1252Code(vb::convention().decimal) > 0
                      ? codepage::cp1252Code(vb::convention().decimal)
                      : ','))
        {
            m_tampon.reserve(kTampon + kLongueurLigneECR + 2);
        }

        void element(const ElementECX& e)
        {
            if (!m_raison.isEmpty()) return;
            const QByteArrayView nom = e.nom();
            if (nom == "LIGNE") {
                ecritLigne();
                commenceLigne(e);
            } else if (nom == "ECHEANCE" && m_enCours) {
                if (m_echeances == kEntrees) return trop(QStringLiteral("échéances"));
                const int debut = 124 + 26 * m_echeances;
                m_ligne.place(debut, 6, dateECR(e.attribut("DATEECH")));
                // A blank, then the amount on 19 characters.
                m_ligne.place(debut + 7, 19, texteNombre(nombre(e.attribut("MONTANT")), 19, m_decimal));
                ++m_echeances;
                m_ligne.place(891, 1, "1");
            } else if (nom == "VENTILANA" && m_enCours) {
                if (m_ventilations == kEntrees) return trop(QStringLiteral("lignes analytiques"));
                const int debut = 384 + 40 * m_ventilations;
                m_ligne.placeTexte(debut, 20, e.attribut("POSTE"));
                m_ligne.place(debut + 20, 20, texteNombre(nombre(e.attribut("MONTANT")), 20, m_decimal));
                ++m_ventilations;
            } else if (nom == "PIECE") {
                ecritLigne();
                m_devise = octets(e.attribut("DEVISE"), 8);
                const QByteArrayView cours = e.attribut("COURSDEVISE");
                m_cours = cours.trimmed().isEmpty() ? QByteArray() : texteNombre(nombre(cours), 20, m_decimal);
                m_libPiece = texte(e.attribut("LIBPIECE"));
                m_libPieceOctets = octets(e.attribut("LIBPIECE"), 60);
                m_datePiece = texte(e.attribut("DATEECR"));
                m_nouvellePiece = true;
                m_enDevise = false;
                ++m_numPiece;
            } else if (nom == "JOURNAL") {
                ecritLigne();
                m_numPiece = 0;
                m_journal = texte(e.attribut("CODE")).trimmed().toUpper();
                m_fichierJournal.clear();
            }
        }

        void termine()
        {
            if (m_raison.isEmpty()) ecritLigne();
            vide();
            m_fichier.close();
        }

        // The files written by this run.
        const QStringList& ecrits() const { return m_ecrits; }
        const QString& raison() const { return m_raison; }
        void echec(const QString& r)
        {
            if (m_raison.isEmpty()) m_raison = r;
        }

    private:
        // A line carrying more entries than the layout holds: the conversion is refused rather
        // than the entries past the tenth being dropped.
        void trop(const QString& quoi)
        {
            echec(QStringLiteral(
                "La ligne %1 (compte %2) de la pièce %3 du journal %4 (%5, « %6 ») porte plus de "
                "%7 %8 : le format ECR n'en garde que %7, la conversion est refusée.")
                      .arg(m_numLigne)
                      .arg(m_compte, QString::number(m_numPiece), m_journal, m_datePiece, m_libPiece)
                      .arg(kEntrees)
                      .arg(quoi));
        }

        void commenceLigne(const ElementECX& a)
        {
            m_enCours = true;
            m_numLigne = m_nouvellePiece ? 1 : m_numLigne + 1;
            m_compte = texte(a.attribut("COMPTE")).trimmed();
            m_echeances = m_ventilations = 0;
            Ligne& l = m_ligne;
            l.efface();
            l.placeTexte(1, 8, a.attribut("REFERENCE"));
            l.placeTexte(9, 9, a.attribut("COMPTE"));
            l.place(18, 6, dateECR(a.attribut("DATEECR")));
            l.placeTexte(24, 60, a.attribut("LIBMANU"));
            // The amount the import reads back on its side: the currency amount (MONTANT) of a
            // voucher in another currency than the company's, which the import converts; the
            // company amount (MONTANTREF) otherwise, as the entry keeps the currency amount 0 on
            // the lines of the company's currency.
            const double montantDevise = nombre(a.attribut("MONTANT"));
            if (montantDevise != 0) m_enDevise = true;
            const double montant = m_enDevise ? montantDevise : nombre(a.attribut("MONTANTREF"));
            l.place(nombre(a.attribut("SENS")) == 1 ? 84 : 104, 20, texteNombre(montant, 20, m_decimal));
            l.place(784, 8, m_devise);
            if (!m_cours.isEmpty()) l.place(792, 20, m_cours);
            l.place(812, 60, m_libPieceOctets);
            if (m_nouvellePiece) l.place(872, 1, "1");
            m_nouvellePiece = false;
            l.place(873, 15, texteNombre(nombre(a.attribut("QUANTITE")), 15, m_decimal));
            l.placeTexte(888, 3, a.attribut("UNITE"));
        }

        void ecritLigne()
        {
            if (!m_enCours) return;
            m_enCours = false;
            if (m_fichierJournal.isEmpty() && !changeFichier()) return;
            m_tampon += m_ligne.octetsLigne();
            if (m_tampon.size() >= kTampon) vide();
        }

        // The lines gathered, written to the current journal's file.
        void vide()
        {
            if (m_tampon.isEmpty() || !m_fichier.isOpen()) return;
            if (m_fichier.write(m_tampon) != m_tampon.size())
                echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(m_fichier.fileName()));
            m_tampon.resize(0);
        }

        // The journal's file, made at its first line in this run and continued afterwards.
        bool changeFichier()
        {
            const QString nom = NomFichierECR(m_journal);
            if (nom.isEmpty()) {
                echec(
                    QStringLiteral("Le code journal '%1' ne peut pas nommer un fichier ECR.").arg(m_journal));
                return false;
            }
            const QString chemin = m_dossier + u'/' + nom;
            m_fichierJournal = chemin;
            if (m_fichier.isOpen() && m_fichier.fileName() == chemin) return true;
            vide();
            m_fichier.close();
            m_fichier.setFileName(chemin);
            const bool nouveau = !m_ecrits.contains(chemin);
            if (!m_fichier.open((nouveau ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append)
                    | QIODevice::Unbuffered)) {
                echec(QStringLiteral("Impossible de créer le fichier %1.").arg(chemin));
                return false;
            }
            if (nouveau) m_ecrits << chemin;
            return true;
        }

        QString m_dossier;
        char m_decimal;
        QString m_journal, m_libPiece, m_datePiece, m_compte;
        QByteArray m_devise, m_cours, m_libPieceOctets; // the voucher's fields as its lines carry them
        QString m_fichierJournal; // the current journal's file, once its first line is written
        int m_numPiece = 0, m_numLigne = 0; // the voucher's rank in its journal, the line's in its voucher
        bool m_nouvellePiece = false;
        bool m_enDevise = false; // a line of the voucher carried a currency amount
        Ligne m_ligne;
        bool m_enCours = false; // m_ligne holds a line not written yet
        int m_echeances = 0, m_ventilations = 0;
        QFile m_fichier;
        QByteArray m_tampon;
        QStringList m_ecrits;
        QString m_raison;
    };

} // namespace

QString NomFichierECR(const QString& journal)
{
    const QString code = journal.trimmed().toUpper();
    if (code.isEmpty() || code.size() > 4) return {};
    for (const QChar c : code)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-') return {};
    return QStringLiteral("ecr") + code.leftJustified(4, u' ') + QStringLiteral(".dat");
}

bool EcritFichiersECR(const QString& fichierEcx, const QString& dossier, QString* raison)
{
    auto refuse = [&](const QString& r) {
        if (raison) *raison = r;
        return false;
    };
    const QString source = win::cheminLinux(fichierEcx);
    if (!EstFichierECX(source))
        return refuse(QStringLiteral("Le fichier %1 n'est pas un fichier ECX.").arg(fichierEcx));
    if (const QString fin = FinManquanteECX(source); !fin.isEmpty())
        return refuse(QStringLiteral("Le fichier %1 est %2.").arg(fichierEcx, fin));
    const QString cible = QDir(win::cheminLinux(dossier)).filePath(DossierFichiersECR);
    if (!QDir().mkpath(cible)) return refuse(QStringLiteral("Impossible de créer le dossier %1.").arg(cible));
    Conversion c(cible);
    QString erreurXml;
    const bool lu
        = ParcourtElementsBrutsECX(source, [&c](const ElementECX& e) { c.element(e); }, &erreurXml);
    c.termine();
    if (!lu)
        c.echec(erreurXml.isEmpty() ? QStringLiteral("Le fichier %1 est incomplet ou mal formé.").arg(fichierEcx)
                                    : QStringLiteral("Le fichier %1 est mal formé, %2.").arg(fichierEcx, erreurXml));
    if (c.raison().isEmpty()) return true;
    for (const QString& f : c.ecrits())
        QFile::remove(f);
    return refuse(c.raison());
}

} // namespace exchange
