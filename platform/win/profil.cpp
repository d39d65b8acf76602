#include "platform/win/profil.h"

#include "platform/codepage/codepage.h"
#include "platform/win/chemins.h"
#include "platform/win/erreurs.h"
#include "platform/win/fichieratomique.h"
#include "platform/win/machine.h"

#include <QList>

namespace win {
namespace {

    struct Ligne
    {
        enum Genre { Vide, Section, Cle, Commentaire };
        QByteArray brut;
        Genre genre = Vide;
        QString nom;
        std::optional<QString> valeur; // nothing for a key line without "="
    };

    Ligne analyse(QByteArray brut)
    {
        if (brut.endsWith('\r')) brut.chop(1);
        Ligne l;
        l.brut = brut;
        const QString texte = codepage::fromCp1252(brut).trimmed();
        if (texte.isEmpty()) return l;
        if (texte.startsWith(u'[')) {
            const qsizetype fin = texte.indexOf(u']');
            l.genre = Ligne::Section;
            l.nom = (fin < 0 ? texte.mid(1) : texte.mid(1, fin - 1)).trimmed();
        } else if (texte.startsWith(u';')) {
            l.genre = Ligne::Commentaire;
        } else {
            l.genre = Ligne::Cle;
            const qsizetype egal = texte.indexOf(u'=');
            if (egal < 0) {
                l.nom = texte;
            } else {
                l.nom = texte.left(egal).trimmed();
                l.valeur = texte.mid(egal + 1).trimmed();
            }
        }
        return l;
    }

    QList<Ligne> analyseFichier(const QByteArray& contenu)
    {
        QList<Ligne> lignes;
        if (contenu.isEmpty()) return lignes;
        QList<QByteArray> brutes = contenu.split('\n');
        if (brutes.size() > 1 && brutes.last().isEmpty()) brutes.removeLast();
        lignes.reserve(brutes.size());
        for (const QByteArray& b : std::as_const(brutes))
            lignes.append(analyse(b));
        return lignes;
    }

    bool memeNom(const QString& a, const QString& b)
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }

    // The first section of that name: the index of its header and the index after its last line.
    std::optional<std::pair<qsizetype, qsizetype>> trouveSection(
        const QList<Ligne>& lignes, const QString& section)
    {
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            if (lignes[i].genre != Ligne::Section || !memeNom(lignes[i].nom, section)) continue;
            qsizetype fin = i + 1;
            while (fin < lignes.size() && lignes[fin].genre != Ligne::Section)
                ++fin;
            return std::pair { i, fin };
        }
        return std::nullopt;
    }

    qsizetype trouveCle(
        const QList<Ligne>& lignes, std::pair<qsizetype, qsizetype> section, const QString& cle)
    {
        for (qsizetype i = section.first + 1; i < section.second; ++i) {
            if (lignes[i].genre == Ligne::Cle && memeNom(lignes[i].nom, cle)) return i;
        }
        return -1;
    }

    QString sansGuillemets(const QString& valeur)
    {
        if (valeur.size() >= 2) {
            const QChar premier = valeur.front();
            if ((premier == u'"' || premier == u'\'') && valeur.back() == premier)
                return valeur.mid(1, valeur.size() - 2);
        }
        return valeur;
    }

    int rendsValeur(const QString& valeur, QString& retour, int taille)
    {
        if (taille <= 0) {
            retour.clear();
            return 0;
        }
        retour = valeur.left(taille - 1);
        return static_cast<int>(retour.size());
    }

    int rendsListe(const QStringList& noms, QString& retour, int taille)
    {
        QString liste;
        for (const QString& nom : noms) {
            liste += nom;
            liste += QChar(0);
        }
        if (liste.size() + 1 <= taille) {
            retour = liste;
            return static_cast<int>(liste.size());
        }
        if (taille < 2) {
            retour.clear();
            return 0;
        }
        retour = liste.left(taille - 2);
        return taille - 2;
    }

    QStringList nomsDistincts(const QList<Ligne>& lignes, Ligne::Genre genre, qsizetype debut, qsizetype fin)
    {
        QStringList noms;
        for (qsizetype i = debut; i < fin; ++i) {
            const Ligne& l = lignes[i];
            if (l.genre != genre || l.nom.isEmpty()) continue;
            bool deja = false;
            for (const QString& n : std::as_const(noms))
                deja = deja || memeNom(n, l.nom);
            if (!deja) noms.append(l.nom);
        }
        return noms;
    }

    QString cheminProfil(const QString& fichier)
    {
        if (!fichier.contains(u'\\') && !fichier.contains(u'/') && !fichier.contains(u':'))
            return cheminLinux(GetWindowsDirectory() + u'\\' + fichier);
        return cheminLinux(fichier);
    }

    QString surUneLigne(QString texte)
    {
        texte.replace(u'\r', u' ');
        texte.replace(u'\n', u' ');
        return texte;
    }

    QByteArray assemble(const QList<Ligne>& lignes)
    {
        QByteArray sortie;
        for (const Ligne& l : lignes) {
            sortie += l.brut;
            sortie += "\r\n";
        }
        return sortie;
    }

    Ligne ligneCle(const QString& cle, const QString& valeur)
    {
        return analyse(codepage::toCp1252(cle + u'=' + valeur));
    }

    // One write as WritePrivateProfileString makes it; false when the lines stay as they were.
    bool appliqueEcriture(QList<Ligne>& lignes, const QString& nomSection, const std::optional<QString>& nomCle,
        const std::optional<QString>& texte)
    {
        const auto trouvee = trouveSection(lignes, nomSection);
        if (!nomCle) {
            if (!trouvee) return false;
            lignes.remove(trouvee->first, trouvee->second - trouvee->first);
            return true;
        }
        const qsizetype i = trouvee ? trouveCle(lignes, *trouvee, *nomCle) : -1;
        if (!texte) {
            if (i < 0) return false;
            lignes.removeAt(i);
            return true;
        }
        if (i >= 0) {
            const Ligne nouvelle = ligneCle(lignes[i].nom, *texte);
            if (nouvelle.brut == lignes[i].brut) return false;
            lignes[i] = nouvelle;
        } else if (trouvee) {
            qsizetype apres = trouvee->second;
            while (apres > trouvee->first + 1 && lignes[apres - 1].genre == Ligne::Vide)
                --apres;
            lignes.insert(apres, ligneCle(*nomCle, *texte));
        } else {
            if (!lignes.isEmpty() && lignes.last().genre != Ligne::Vide) lignes.append(Ligne {});
            lignes.append(analyse(codepage::toCp1252(u'[' + nomSection + u']')));
            lignes.append(ligneCle(*nomCle, *texte));
        }
        return true;
    }

} // namespace

int GetPrivateProfileString(const QString& section, const QString& cle, const QString& defaut,
    QString& retour, int taille, const QString& fichier)
{
    const auto contenu = litFichierEntier(cheminProfil(fichier));
    const QList<Ligne> lignes = analyseFichier(contenu.value_or(QByteArray()));

    if (section.isEmpty())
        return rendsListe(nomsDistincts(lignes, Ligne::Section, 0, lignes.size()), retour, taille);

    const auto trouvee = trouveSection(lignes, section);
    if (cle.isEmpty()) {
        const QStringList noms = trouvee
            ? nomsDistincts(lignes, Ligne::Cle, trouvee->first + 1, trouvee->second)
            : QStringList();
        return rendsListe(noms, retour, taille);
    }
    if (trouvee) {
        const qsizetype i = trouveCle(lignes, *trouvee, cle);
        if (i >= 0 && lignes[i].valeur) return rendsValeur(sansGuillemets(*lignes[i].valeur), retour, taille);
    }
    QString parDefaut = defaut;
    while (parDefaut.endsWith(u' '))
        parDefaut.chop(1);
    return rendsValeur(parDefaut, retour, taille);
}

bool WritePrivateProfileString(const QString& section, const std::optional<QString>& cle,
    const std::optional<QString>& valeur, const QString& fichier)
{
    if (section.trimmed().isEmpty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const QString nomSection = surUneLigne(section).trimmed();
    const std::optional<QString> nomCle = cle ? std::optional(surUneLigne(*cle).trimmed()) : std::nullopt;
    const std::optional<QString> texte = valeur ? std::optional(surUneLigne(*valeur)) : std::nullopt;

    return metAJourFichier(
        cheminProfil(fichier), [&](const QByteArray& contenu, bool) -> std::optional<QByteArray> {
            QList<Ligne> lignes = analyseFichier(contenu);
            if (!appliqueEcriture(lignes, nomSection, nomCle, texte)) return std::nullopt;
            return assemble(lignes);
        });
}

namespace {

    class ProfilEnMemoire : public ChangementProfil
    {
    public:
        explicit ProfilEnMemoire(QList<Ligne>& lignes)
            : m_lignes(lignes)
        {
        }
        QString lit(const QString& section, const QString& cle) const override
        {
            const auto trouvee = trouveSection(m_lignes, section);
            if (!trouvee) return QString();
            const qsizetype i = trouveCle(m_lignes, *trouvee, cle);
            return i >= 0 && m_lignes[i].valeur ? sansGuillemets(*m_lignes[i].valeur) : QString();
        }
        void ecrit(const QString& section, const std::optional<QString>& cle,
            const std::optional<QString>& valeur) override
        {
            if (section.trimmed().isEmpty()) return;
            const std::optional<QString> nomCle
                = cle ? std::optional(surUneLigne(*cle).trimmed()) : std::nullopt;
            const std::optional<QString> texte = valeur ? std::optional(surUneLigne(*valeur)) : std::nullopt;
            if (appliqueEcriture(m_lignes, surUneLigne(section).trimmed(), nomCle, texte)) m_change = true;
        }
        bool change() const { return m_change; }

    private:
        QList<Ligne>& m_lignes;
        bool m_change = false;
    };

} // namespace

bool ChangeProfil(const QString& fichier, const std::function<bool(ChangementProfil&)>& change)
{
    return metAJourFichier(
        cheminProfil(fichier), [&](const QByteArray& contenu, bool) -> std::optional<QByteArray> {
            QList<Ligne> lignes = analyseFichier(contenu);
            ProfilEnMemoire profil(lignes);
            if (!change(profil) || !profil.change()) return std::nullopt;
            return assemble(lignes);
        });
}

int GetProfileString(
    const QString& section, const QString& cle, const QString& defaut, QString& retour, int taille)
{
    return GetPrivateProfileString(
        section, cle, defaut, retour, taille, GetWindowsDirectory() + u"\\WIN.INI");
}

bool WriteProfileString(
    const QString& section, const std::optional<QString>& cle, const std::optional<QString>& valeur)
{
    return WritePrivateProfileString(section, cle, valeur, GetWindowsDirectory() + u"\\WIN.INI");
}

} // namespace win
