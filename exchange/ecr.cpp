#include "exchange/ecr.h"

#include "exchange/lectureecx.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/convention.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <optional>

namespace exchange {

namespace {

    constexpr int kEntrees = 10; // due dates and analytic entries a line carries at most

    // A number of the ECX file ("Str" form, or a rate with "," or "."); 0 when none.
    double nombre(const QString& t)
    {
        QString s = t.trimmed();
        s.replace(u',', u'.');
        return s.toDouble();
    }

    // Right-aligned on `longueur`, with the workstation's separator and the decimals it has.
    QString texteNombre(double x, int longueur)
    {
        QString s = QString::number(x, 'f', 4);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
        if (s == QLatin1String("-0")) s = QStringLiteral("0");
        s.replace(u'.', vb::convention().decimal);
        return s.rightJustified(longueur, u' ', true);
    }

    // "YYYY-MM-DD" as "DDMMYY"; blanks otherwise.
    QString dateECR(const QString& d)
    {
        if (d.size() != 10 || d[4] != u'-' || d[7] != u'-') return QString(6, u' ');
        return d.mid(8, 2) + d.mid(5, 2) + d.mid(2, 2);
    }

    class Ligne
    {
    public:
        Ligne()
            : m_t(kLongueurLigneECR, u' ')
        {
        }
        // From position `debut` (1-based), cut to its length.
        void place(int debut, int longueur, const QString& t)
        {
            const QString v = t.left(longueur);
            m_t.replace(debut - 1, v.size(), v);
        }
        const QString& texte() const { return m_t; }

    private:
        QString m_t;
    };

    class Conversion
    {
    public:
        explicit Conversion(const QString& dossier)
            : m_dossier(dossier)
        {
        }

        void element(const QString& nom, const AttributECX& a)
        {
            if (!m_raison.isEmpty()) return;
            if (nom == QLatin1String("JOURNAL")) {
                ecritLigne();
                m_numPiece = 0;
                m_journal = a(QStringLiteral("CODE")).trimmed().toUpper();
            } else if (nom == QLatin1String("PIECE")) {
                ecritLigne();
                m_devise = a(QStringLiteral("DEVISE"));
                m_cours = a(QStringLiteral("COURSDEVISE"));
                m_libPiece = a(QStringLiteral("LIBPIECE"));
                m_datePiece = a(QStringLiteral("DATEECR"));
                m_nouvellePiece = true;
                ++m_numPiece;
            } else if (nom == QLatin1String("LIGNE")) {
                ecritLigne();
                commenceLigne(a);
            } else if (nom == QLatin1String("ECHEANCE") && m_ligne) {
                if (m_echeances == kEntrees) return trop(QStringLiteral("échéances"));
                const int debut = 124 + 26 * m_echeances;
                m_ligne->place(debut, 6, dateECR(a(QStringLiteral("DATEECH"))));
                m_ligne->place(debut + 6, 20, u' ' + texteNombre(nombre(a(QStringLiteral("MONTANT"))), 19));
                ++m_echeances;
                m_ligne->place(891, 1, QStringLiteral("1"));
            } else if (nom == QLatin1String("VENTILANA") && m_ligne) {
                if (m_ventilations == kEntrees) return trop(QStringLiteral("lignes analytiques"));
                const int debut = 384 + 40 * m_ventilations;
                m_ligne->place(debut, 20, a(QStringLiteral("POSTE")));
                m_ligne->place(debut + 20, 20, texteNombre(nombre(a(QStringLiteral("MONTANT"))), 20));
                ++m_ventilations;
            }
        }

        void termine()
        {
            if (m_raison.isEmpty()) ecritLigne();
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

        void commenceLigne(const AttributECX& a)
        {
            m_ligne.emplace();
            m_numLigne = m_nouvellePiece ? 1 : m_numLigne + 1;
            m_compte = a(QStringLiteral("COMPTE")).trimmed();
            m_echeances = m_ventilations = 0;
            Ligne& l = *m_ligne;
            l.place(1, 8, a(QStringLiteral("REFERENCE")));
            l.place(9, 9, a(QStringLiteral("COMPTE")));
            l.place(18, 6, dateECR(a(QStringLiteral("DATEECR"))));
            l.place(24, 60, a(QStringLiteral("LIBMANU")));
            // The amount of the voucher's currency, on its side.
            const QString montant = texteNombre(nombre(a(QStringLiteral("MONTANT"))), 20);
            l.place(nombre(a(QStringLiteral("SENS"))) == 1 ? 84 : 104, 20, montant);
            l.place(784, 8, m_devise);
            if (!m_cours.trimmed().isEmpty()) l.place(792, 20, texteNombre(nombre(m_cours), 20));
            l.place(812, 60, m_libPiece);
            if (m_nouvellePiece) l.place(872, 1, QStringLiteral("1"));
            m_nouvellePiece = false;
            l.place(873, 15, texteNombre(nombre(a(QStringLiteral("QUANTITE"))), 15));
            l.place(888, 3, a(QStringLiteral("UNITE")));
        }

        void ecritLigne()
        {
            if (!m_ligne) return;
            const QString texte = m_ligne->texte();
            m_ligne.reset();
            QFile* f = fichier();
            if (!f) return;
            const QByteArray octets = codepage::toCp1252(texte) + "\r\n";
            if (f->write(octets) != octets.size())
                echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(f->fileName()));
        }

        // The journal's file, made at its first line in this run and continued afterwards.
        QFile* fichier()
        {
            const QString nom = NomFichierECR(m_journal);
            if (nom.isEmpty()) {
                echec(
                    QStringLiteral("Le code journal '%1' ne peut pas nommer un fichier ECR.").arg(m_journal));
                return nullptr;
            }
            const QString chemin = m_dossier + u'/' + nom;
            if (m_fichier.isOpen() && m_fichier.fileName() == chemin) return &m_fichier;
            m_fichier.close();
            m_fichier.setFileName(chemin);
            const bool nouveau = !m_ecrits.contains(chemin);
            if (!m_fichier.open(nouveau ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append)) {
                echec(QStringLiteral("Impossible de créer le fichier %1.").arg(chemin));
                return nullptr;
            }
            if (nouveau) m_ecrits << chemin;
            return &m_fichier;
        }

        QString m_dossier;
        QString m_journal, m_devise, m_cours, m_libPiece, m_datePiece, m_compte;
        int m_numPiece = 0, m_numLigne = 0; // the voucher's rank in its journal, the line's in its voucher
        bool m_nouvellePiece = false;
        std::optional<Ligne> m_ligne;
        int m_echeances = 0, m_ventilations = 0;
        QFile m_fichier;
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
    const QString cible = QDir(win::cheminLinux(dossier)).filePath(QStringLiteral("ecr"));
    if (!QDir().mkpath(cible)) return refuse(QStringLiteral("Impossible de créer le dossier %1.").arg(cible));
    Conversion c(cible);
    const bool lu
        = ParcourtElementsECX(source, [&](const QString& nom, const AttributECX& a) { c.element(nom, a); });
    c.termine();
    if (!lu) c.echec(QStringLiteral("Le fichier %1 est incomplet ou mal formé.").arg(fichierEcx));
    if (c.raison().isEmpty()) return true;
    for (const QString& f : c.ecrits())
        QFile::remove(f);
    return refuse(c.raison());
}

} // namespace exchange
