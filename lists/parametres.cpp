#include "lists/parametres.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "lists/requete.h"
#include "platform/dao/constantes.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/nombres.h"

namespace lists {

namespace {

    // The values validated last, offered at the next entry.
    struct ParametresGardes
    {
        QList<ParametreRequete> liste;
    };
    QList<ParametreRequete>& gardes()
    {
        return core::processus().etat<ParametresGardes>().liste;
    }

    int typeDeclare(const QString& mot)
    {
        QString t = mot.trimmed().toUpper();
        const int parenthese = t.indexOf(u'(');
        if (parenthese >= 0) t = t.left(parenthese).trimmed();
        if (t == QLatin1String("INTEGER")) return dao::dbInteger;
        if (t == QLatin1String("BYTE")) return dao::dbByte;
        if (t == QLatin1String("SINGLE")) return dao::dbSingle;
        if (t == QLatin1String("DOUBLE")) return dao::dbDouble;
        if (t == QLatin1String("CURRENCY")) return dao::dbCurrency;
        if (t == QLatin1String("TEXT")) return dao::dbText;
        if (t == QLatin1String("DATETIME")) return dao::dbDate;
        return 0;
    }

    QString texteChamp(const dao::Recordset& rs, const QString& nom)
    {
        const vb::Variant v = rs(nom).Value();
        return v.isNull() ? QString() : vb::CStr(v);
    }

    QString dateCourte(const vb::Variant& d)
    {
        return d.isEmpty() || d.isNull() ? QString() : vb::Format(d, QStringLiteral("dd/mm/yy"));
    }

    // The predefined parameters: code, ID, label, type, entry format, supplied by the program,
    // list code and table of its value list.
    struct Definition
    {
        const char* code;
        int id;
        const char* nom;
        int type;
        const char* format;
        bool systeme;
        const char* listeType;
        const char* listeTable;
    };
    const Definition kPredefinis[] = {
        { "Journal", 1, "Journal", dao::dbText, "", false, "LJOURN", "Journaux" },
        { "Mois", 2, "Mois", dao::dbText, "", false, "", "" },
        { "DebutN", 3, "Début de l'exercice N", dao::dbDate, "", false, "", "" },
        { "FinN", 4, "Fin de l'exercice N", dao::dbDate, "", false, "", "" },
        { "DebutN1", 5, "Début de l'exercice N+1", dao::dbDate, "", false, "", "" },
        { "FinN1", 6, "Fin de l'exercice N+1", dao::dbDate, "", false, "", "" },
        { "Compte", 7, "Compte", dao::dbText, "", false, "LPC", "PlanCP" },
        { "Devise", 8, "Devise", dao::dbText, "", false, "LDEVISEENT", "DeviseE" },
    };

} // namespace

QString CheminParametresPredefinis()
{
    const QString programme = core::AvecAntislash(core::programme().RepProgramme) + BaseParametres;
    if (!core::programme().RepProgramme.isEmpty() && core::FichierExiste(programme)) return programme;
    const QString donnees = core::AvecAntislash(core::programme().RepDonnees) + BaseParametres;
    if (!core::programme().RepDonnees.isEmpty() && core::FichierExiste(donnees)) return donnees;
    return {};
}

void declareParametresPredefinis(core::schema::Registre& r)
{
    using namespace core::schema;
    Table t(TableParametres, QStringLiteral("lists"));
    t.champs = {
        texte(QStringLiteral("Code"), 30),
        champ(QStringLiteral("ID"), dao::dbLong),
        texte(QStringLiteral("Nom"), 50).videPermis(),
        texte(QStringLiteral("NomClair"), 50).videPermis(),
        champ(QStringLiteral("TypeChamp"), dao::dbInteger),
        texte(QStringLiteral("Format"), 50).videPermis(),
        champ(QStringLiteral("Système"), dao::dbBoolean),
        texte(QStringLiteral("ListeType"), 10).videPermis(),
        texte(QStringLiteral("ListeTable"), 30).videPermis(),
        champ(QStringLiteral("ListeSqlDef"), dao::dbMemo).videPermis(),
    };
    t.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true) };
    for (const Definition& d : kPredefinis) {
        const QString nom = QString::fromUtf8(d.nom);
        t.lignes.append({ vb::Variant(QString::fromUtf8(d.code)), vb::Variant(d.id), vb::Variant(nom),
            vb::Variant(nom), vb::Variant(short(d.type)), vb::Variant(QString::fromUtf8(d.format)),
            vb::Variant(d.systeme), vb::Variant(QString::fromUtf8(d.listeType)),
            vb::Variant(QString::fromUtf8(d.listeTable)), vb::Variant(QString()) });
    }
    r.declare(BaseParametres, t);
}

QList<ParametreRequete> DecoupeDeclarations(const QString& declarations)
{
    QList<ParametreRequete> liste;
    for (const QString& brut : declarations.split(u',')) {
        const QString item = brut.trimmed();
        ParametreRequete p;
        QString reste;
        if (item.startsWith(u'[')) {
            const int fin = item.indexOf(u']');
            if (fin < 0) continue;
            p.nom = item.mid(1, fin - 1);
            reste = item.mid(fin + 1);
        } else {
            const int blanc = item.indexOf(u' ');
            if (blanc < 0) continue;
            p.nom = item.left(blanc);
            reste = item.mid(blanc + 1);
        }
        if (p.nom.trimmed().isEmpty()) continue;
        p.type = typeDeclare(reste);
        liste << p;
    }
    return liste;
}

QString LitteralParametre(const ParametreRequete& p)
{
    if (p.type == dao::dbText) return jetsql::sqlTexte(p.valeur);
    if (p.type == dao::dbDate) {
        try {
            return jetsql::sqlDate(vb::CDate(vb::Variant(p.valeur.trimmed())));
        } catch (const vb::Erreur&) {
            return jetsql::sqlTexte(p.valeur);
        }
    }
    if (p.valeur.trimmed().isEmpty()) return QStringLiteral("0");
    QString v = p.valeur.trimmed();
    v.remove(u' ').remove(QChar(0xA0));
    v.replace(u',', u'.');
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A value that is no number stays a literal: it never becomes SQL.
    return ok ? jetsql::sqlNombre(d) : jetsql::sqlTexte(p.valeur);
}

QString RemplaceParametres(const QString& sql, const QList<ParametreRequete>& parametres)
{
    QString r;
    r.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'"' || c == u'\'' || c == u'#') {
            // A literal is copied as it stands (its doubled quotes included).
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (c != u'#' && j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            r += sql.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == u'[') {
            const int fin = sql.indexOf(u']', i + 1);
            if (fin < 0) {
                r += sql.mid(i);
                break;
            }
            const QString nom = sql.mid(i + 1, fin - i - 1);
            // "[T].[x]" and "T.[x]" name fields, never parameters.
            const bool qualifie = (i > 0 && sql.at(i - 1) == u'.') || (fin + 1 < n && sql.at(fin + 1) == u'.');
            const ParametreRequete* trouve = nullptr;
            if (!qualifie)
                for (const ParametreRequete& p : parametres)
                    if (p.nom.compare(nom, Qt::CaseInsensitive) == 0) trouve = &p;
            if (trouve)
                r += u' ' + LitteralParametre(*trouve) + u' ';
            else
                r += sql.mid(i, fin - i + 1);
            i = fin + 1;
            continue;
        }
        r += c;
        ++i;
    }
    return r;
}

int ValeurDefautParametre(long id, ChampParametre& champ, int mode)
{
    if (mode == 0) return -1;
    const core::DossierOuvert& d = core::dossier();
    const auto date = [&](const vb::Variant& v) {
        if (champ.texte.trimmed().isEmpty()) champ.texte = dateCourte(v);
        champ.largeur = 60;
    };
    switch (id) {
    case 1:
        champ.largeur = 50;
        break;
    case 2:
        if (champ.texte.trimmed().isEmpty()) champ.texte = vb::Format(vb::Variant(vb::Date()), QStringLiteral("mm/yy"));
        champ.largeur = 50;
        break;
    case 3:
        date(d.DateDebutN);
        break;
    case 4:
        date(d.DateFinN);
        break;
    case 5:
        date(d.DateDebutN1);
        break;
    case 6:
        date(d.DateFinN1);
        break;
    default:
        break;
    }
    return -1;
}

// ---------------------------------------------------------------- the window's logic

ParametresVue::ParametresVue()
{
    const QString chemin = CheminParametresPredefinis();
    if (chemin.isEmpty()) return;
    try {
        m_db = core::OuvreBase(chemin, false, true);
        m_rs = m_db.OpenRecordset(TableParametres, dao::dbOpenTable);
        m_rs.setIndex(QStringLiteral("Code"));
    } catch (const vb::Erreur&) {
        m_rs = {};
    }
}

ParametresVue::~ParametresVue()
{
    try {
        if (!m_rs.isNothing()) core::FermeRecordset(m_rs);
        if (!m_db.isNothing()) m_db.Close();
    } catch (const vb::Erreur&) {
    }
}

void ParametresVue::oublieValeurs()
{
    gardes().clear();
}

bool ParametresVue::Predefini(const QString& code, ParametrePredefini& p)
{
    if (m_rs.isNothing()) return false;
    try {
        m_rs.Seek(QStringLiteral("="), code);
        if (m_rs.NoMatch()) return false;
        p.code = texteChamp(m_rs, QStringLiteral("Code"));
        p.id = vb::CLng(m_rs(QStringLiteral("ID")).Value());
        p.nom = texteChamp(m_rs, QStringLiteral("Nom"));
        p.nomClair = texteChamp(m_rs, QStringLiteral("NomClair"));
        p.type = vb::CInt(m_rs(QStringLiteral("TypeChamp")).Value());
        p.format = texteChamp(m_rs, QStringLiteral("Format"));
        p.systeme = vb::CBool(m_rs(QStringLiteral("Système")).Value());
        p.listeType = texteChamp(m_rs, QStringLiteral("ListeType"));
        p.listeTable = texteChamp(m_rs, QStringLiteral("ListeTable"));
        p.listeSqlDef = texteChamp(m_rs, QStringLiteral("ListeSqlDef"));
        return true;
    } catch (const vb::Erreur&) {
        return false;
    }
}

void ParametresVue::AddParam(const QList<ParametreRequete>& parametres, bool quatreColonnes, bool garderTextes)
{
    const QList<ChampParametre> avant = m_champs;
    m_champs.clear();
    m_sansTests = quatreColonnes;
    m_saisieNecessaire = false;
    m_dernier = -1;
    for (int i = 0; i < parametres.size(); ++i) {
        const ParametreRequete& p = parametres.at(i);
        ChampParametre c;
        c.nom = p.nom;
        c.libelle = p.nom;
        c.type = p.type;
        if (quatreColonnes) {
            c.format = p.format;
            c.tagLibelle = p.tag;
        }
        ParametrePredefini def;
        if (Predefini(p.nom, def)) {
            c.id = def.id;
            c.libelle = def.nom;
            c.type = def.type;
            c.format = def.format;
            c.aSaisir = !def.systeme;
            c.predefini = def;
        }
        if (!c.libelle.endsWith(u':')) c.libelle += QStringLiteral(" :");
        if (!c.format.contains(u'R')) c.format = c.format.isEmpty() ? QStringLiteral("R") : c.format + QStringLiteral(";R");
        if (garderTextes && i < avant.size()) c.texte = avant.at(i).texte;
        if (!garderTextes) {
            if (!quatreColonnes) {
                for (const ParametreRequete& g : gardes())
                    if (g.nom.compare(p.nom, Qt::CaseInsensitive) == 0) c.texte = g.valeur;
            } else {
                c.texte = c.tagLibelle.contains(QLatin1String(";P")) ? QStringLiteral("Tout") : p.valeur;
            }
        }
        if (c.aSaisir) {
            m_saisieNecessaire = true;
            m_dernier = i;
        }
        m_champs << c;
        if (c.id != -1) ParamDef(c.id, m_champs.last(), -1);
    }
    // The values offered at the next entry: the last ones, under the parameters' names.
    QList<ParametreRequete> copie = parametres;
    for (ParametreRequete& p : copie)
        for (const ParametreRequete& g : gardes())
            if (g.nom.compare(p.nom, Qt::CaseInsensitive) == 0 && p.valeur.isEmpty()) p.valeur = g.valeur;
    for (const ParametreRequete& g : gardes()) {
        bool present = false;
        for (const ParametreRequete& p : copie)
            present = present || g.nom.compare(p.nom, Qt::CaseInsensitive) == 0;
        if (!present) copie << g;
    }
    gardes() = copie;
}

bool ParametresVue::ParamDef(long id, ChampParametre& champ, int mode)
{
    int resultat = -2;
    if (FeuilleLiee) {
        try {
            resultat = FeuilleLiee->QORListe_ParamDef(id, champ, mode);
        } catch (const vb::Erreur&) {
            resultat = -2;
        }
    }
    if (resultat == -2) resultat = ValeurDefautParametre(id, champ, mode);
    return resultat != 0;
}

void ParametresVue::ParamDef_Recherche(long id, const vb::Variant& valeur)
{
    if (!FeuilleLiee) return;
    try {
        FeuilleLiee->QORListe_ParamDef_Recherche(id, valeur);
    } catch (const vb::Erreur&) {
    }
}

QString ParametresVue::ErreurType() const
{
    if (m_sansTests) return {};
    for (const ChampParametre& c : m_champs) {
        QString libelle = c.libelle;
        if (libelle.endsWith(u':')) libelle.chop(1);
        while (libelle.endsWith(u' '))
            libelle.chop(1);
        const QString cite = u'"' + libelle + u'"';
        if (c.type == dao::dbDate) {
            if (!vb::IsDate(vb::Variant(c.texte.trimmed())))
                return QStringLiteral("!#Le paramètre ") + cite + QStringLiteral(" doit être de type Date.");
        } else if (c.type != dao::dbText && !c.texte.trimmed().isEmpty()
            && !vb::IsNumeric(vb::Variant(c.texte.trimmed()))) {
            return QStringLiteral("!#Le paramètre ") + cite + QStringLiteral(" doit être de type Numérique.");
        }
    }
    return {};
}

bool ParametresVue::Valide()
{
    const QString message = ErreurType();
    for (ChampParametre& c : m_champs)
        if (c.id != -1 && !ParamDef(c.id, c, 0)) return false;
    if (!message.isEmpty()) {
        core::MsgBoite(message, QStringLiteral("Erreur de saisie"));
        return false;
    }
    for (ParametreRequete& g : gardes())
        for (const ChampParametre& c : m_champs)
            if (g.nom.compare(c.nom, Qt::CaseInsensitive) == 0) g.valeur = c.texte;
    Tag = true;
    return true;
}

bool ResoutParametres(QString& sql, const QString& declarations, FeuilleParametres* feuille, const QString& nomVue,
    bool sansSaisie, QList<ParametreRequete>* valeurs)
{
    if (declarations.trimmed().isEmpty()) return true;
    const int select = RechercheMot(sql, QStringLiteral("SELECT"), 0, true);
    QString instruction = select > 0 ? sql.mid(select - 1).trimmed() : sql.trimmed();
    QList<ParametreRequete> parametres = DecoupeDeclarations(declarations);
    if (parametres.isEmpty()) {
        sql = instruction;
        return true;
    }
    if (sansSaisie) {
        for (ParametreRequete& p : parametres) {
            if (p.type == dao::dbText)
                p.valeur.clear();
            else if (p.type == dao::dbDate)
                p.valeur = QStringLiteral("01/01/1980");
            else
                p.valeur = QStringLiteral("0");
        }
    } else {
        ParametresVue fenetre;
        if (!nomVue.isEmpty()) fenetre.Caption = QStringLiteral("Paramètres de \"") + nomVue + u'"';
        fenetre.FeuilleLiee = feuille;
        fenetre.AddParam(parametres);
        if (fenetre.SaisieNecessaire())
            core::ecran().OuvreFenetre(fenetre, core::OuvertureModale);
        else
            fenetre.Valide(); // every value comes from the program
        if (!fenetre.Tag) return false;
        for (int i = 0; i < parametres.size() && i < fenetre.champs().size(); ++i)
            parametres[i].valeur = fenetre.champs().at(i).texte;
    }
    sql = RemplaceParametres(instruction, parametres);
    if (valeurs) *valeurs = parametres;
    return true;
}

} // namespace lists
