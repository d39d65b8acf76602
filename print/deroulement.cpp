/*
 * Runs the printing of an edition block by block: a block list is cut into a head printed now and
 * a tail queued for the page's foot or for later. DebutExemplaire must come first, as it resets
 * the run, the page and the statistics held in etat(). ImprimeBlocs checks the space, counts the
 * statistics, calls ImprimeBloc for each head block and fills the queues. ImprimeBasDePage and
 * ImprimeBlocsDifferes empty those queues by calling ImprimeBlocs again, so these functions are
 * re-entered while pages break. VerbeDeroulement gives scripts access to the same functions by
 * name.
 */
#include "print/deroulement.h"

#include "core/modbase.h"
#include "core/servicesecran.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "print/etat.h"
#include "print/pagesedition.h"
#include "print/rendu.h"
#include "print/script.h"
#include "print/valeurs.h"

#include <QVarLengthArray>

namespace print {

namespace {

    // In a block list, the names before these dots print at once and the names after them are
    // queued.
    const QString TroisPoints = QStringLiteral("...");

    EtatPage& pageCourante()
    {
        return etat().PageCourante;
    }
    EtatDeroulement& run()
    {
        return etat().Deroulement;
    }

    bool arrete() { return etat().InterruptionImpression; }

    bool blocValide(int b)
    {
        return b >= 0 && b < modeleCharge().blocs.size();
    }

    // Pages break by space on every output but an XML document not marked paginated.
    // Whether the job's output is of that one-letter kind (asked for every block).
    bool sortieEst(const Etat& et, char16_t genre)
    {
        const QString& s = et.Travail.ModeSortie;
        return s.size() == 1 && s.front() == genre;
    }

    // When false, the checks of ImprimeBlocs and ImprimeBloc let blocks run past the bottom, so
    // height alone breaks no page there.
    bool pagine(const Etat& et)
    {
        return !sortieEst(et, u'X') || et.Deroulement.documentPagine;
    }

    bool estNombre(const vb::Variant& v)
    {
        return v.isNumber();
    }

    // The block a statement names: an index as it stands, a name looked up (-1 when none).
    int indexDe(const vb::Variant& bloc)
    {
        // The number is not checked against the model here; callers pass the result through
        // blocValide. Joining with an empty value below turns Null into an empty text.
        if (estNombre(bloc)) return int(vb::CLng(bloc));
        return IndexBloc(vb::CStr(bloc & vb::Variant()));
    }

    // For names that must exist: an unknown one raises an error that the script can receive, where
    // indexDe only gives -1.
    int blocNomme(const QString& nom)
    {
        const int b = IndexBloc(nom);
        if (b < 0) vb::leveErreur(script::BlocInconnu, QStringLiteral("Bloc « %1 » inconnu").arg(nom.trimmed()));
        return b;
    }

    // The names of a block list, trimmed; parenthesised and empty ones are left out unless
    // asked for (then without their parentheses).
    QStringList nomsDeListe(const QString& liste, bool avecParentheses)
    {
        // For "Tete, (Total), , Pied" the result is Tete and Pied, or Tete, Total and Pied when
        // parenthesised names are asked for.
        QStringList r;
        for (const QString& brut : liste.split(u',')) {
            QString nom = brut.trimmed();
            if (nom.startsWith(u'(') && nom.endsWith(u')')) {
                if (!avecParentheses) continue;
                nom = nom.mid(1, nom.size() - 2).trimmed();
            }
            if (!nom.isEmpty()) r << nom;
        }
        return r;
    }

    // When this many lists are held, the whole cache is emptied before the next one is added.
    constexpr qsizetype ListesRetenues = 256;

    bool blocsTrouves(const Etat& et, const ListeBlocs& l)
    {
        const QList<BlocModele>& blocs = et.Modele.blocs;
        // Both must match, otherwise the stored indexes could point at other blocks than the names
        // do.
        return l.blocsDe == et.Modele.generationBlocs && l.nombreBlocs == blocs.size();
    }

    // The blocks of a list's names, for the model's blocks as they are.
    void trouveBlocs(ListeBlocs& l)
    {
        const QList<BlocModele>& blocs = std::as_const(modeleCharge().blocs);
        l.blocsTete.clear();
        l.blocsQueue.clear();
        l.blocsHauteur.clear();
        // An unknown name is stored as -1 rather than skipped: each index must keep the same
        // position as its name, since the print loops read the two lists side by side.
        for (const QString& nom : std::as_const(l.tete))
            l.blocsTete << IndexBloc(nom);
        for (const QString& nom : std::as_const(l.queue))
            l.blocsQueue << IndexBloc(nom);
        for (const QString& nom : std::as_const(l.hauteur))
            l.blocsHauteur << IndexBloc(nom);
        l.blocsDe = modeleCharge().generationBlocs;
        l.nombreBlocs = blocs.size();
    }

    // The parts of a block list, cut on its first use; shared, never changed once made (the lists
    // met may change while the caller prints): the blocks found again for another model's blocks
    // make a new one.
    std::shared_ptr<const ListeBlocs> listeBlocs(Etat& et, const QString& liste)
    {
        EtatDeroulement& d = et.Deroulement;
        // The same text as the last list, known by sharing its data: the text held here keeps
        // that data from being given to another text.
        if (d.derniere && liste.data_ptr().isSharedWith(d.derniereListe.data_ptr())
            && liste.constData() == d.derniereListe.constData() && liste.size() == d.derniereListe.size()
            && blocsTrouves(et, *d.derniere))
            return d.derniere;
        QHash<QString, std::shared_ptr<ListeBlocs>>& listes = d.listes;
        if (const auto it = listes.find(liste); it != listes.end()) {
            if (!blocsTrouves(et, **it)) {
                // A copy, because a caller further up may still be looping over the old object
                // while a nested call comes through here.
                auto nouvelle = std::make_shared<ListeBlocs>(**it);
                trouveBlocs(*nouvelle);
                *it = nouvelle;
            }
            d.derniereListe = liste;
            d.derniere = *it;
            return *it;
        }
        auto nouvelle = std::make_shared<ListeBlocs>();
        ListeBlocs& l = *nouvelle;
        // "Entete,Titre...Pied,(Total)" gives the head Entete and Titre, the tail Pied, and the
        // height list Entete, Titre, Pied and Total. Without dots everything belongs to the head.
        const qsizetype trois = liste.indexOf(TroisPoints);
        l.avecTroisPoints = trois >= 0;
        l.tete = nomsDeListe(trois >= 0 ? liste.left(trois) : liste, false);
        l.queue = nomsDeListe(trois >= 0 ? liste.mid(trois + TroisPoints.size()) : QString(), false);
        QString tout = liste;
        // The comma keeps the last name of the head and the first of the tail from running
        // together.
        tout.replace(TroisPoints, QStringLiteral(","));
        l.hauteur = nomsDeListe(tout, true);
        trouveBlocs(l);
        // Lists still in use survive this, as their callers hold shared pointers to them.
        if (listes.size() >= ListesRetenues) listes.clear();
        listes.insert(liste, nouvelle);
        d.derniereListe = liste;
        d.derniere = nouvelle;
        return nouvelle;
    }

    // The height a list's blocks take on the page: they stop at a block that breaks the page
    // before it (not counted) or after it (counted).
    int hauteurListe(const Etat& et, const ListeBlocs& parties)
    {
        // Parenthesised blocks count here although ImprimeBlocs does not print them, so a list can
        // keep room for a block that comes later. With heights 100, 200 and 300, a break before
        // the second gives 100 and a break after it gives 300.
        int total = 0;
        const QList<BlocModele>& blocs = et.Modele.blocs;
        for (const int b : parties.blocsHauteur) {
            if (b < 0 || b >= blocs.size()) continue;
            const BlocModele& bloc = blocs[b];
            if (bloc.nonImprime) continue;
            if (bloc.sautAvant) break;
            total += bloc.hauteur;
            if (bloc.sautApres) break;
        }
        return total;
    }

    // A page not opened yet offers its whole height. On an open one, a bottom limit of 800 and a
    // position of 650 leave 150.
    int espaceRestant(const EtatPage& p) { return p.pageOuverte ? p.limiteBas - p.positionY : p.hauteurPage; }

    bool estDefinitionPage(const QString& liste)
    {
        for (const QString& d : run().definitionsPage)
            if (d.compare(liste, Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    // Suspends the statistics for the life of the object, and puts back what was there.
    class StatistiquesSuspendues
    {
    public:
        // The earlier value is kept because these objects nest: deferred blocks may break a page
        // whose foot suspends the statistics again, and the inner end must not resume them too
        // early.
        StatistiquesSuspendues()
            : m_avant(run().statistiquesSuspendues)
        {
            run().statistiquesSuspendues = true;
        }
        ~StatistiquesSuspendues() { run().statistiquesSuspendues = m_avant; }
        StatistiquesSuspendues(const StatistiquesSuspendues&) = delete;
        StatistiquesSuspendues& operator=(const StatistiquesSuspendues&) = delete;

    private:
        bool m_avant;
    };

    // --- Data sources ----------------------------------------------------------------------

    // The script's data sources: those of the current scope first, then the global ones.
    // A few at most: kept on the stack.
    using SourcesScript = QVarLengthArray<QPair<QString, std::shared_ptr<script::Source>>, 8>;

    SourcesScript sourcesScript(bool globalesSeulement = false)
    {
        // Only the innermost local scope is read, not those of the calling procedures. Variables
        // without a source are passed over.
        SourcesScript r;
        const script::EtatScript& s = script::etatScript();
        auto ajoute = [&r](const script::Portee& p) {
            for (qsizetype i = 0; i < p.noms.size() && i < p.valeurs.size(); ++i)
                if (p.valeurs[i].source) r.append({ p.noms[i], p.valeurs[i].source });
        };
        if (!globalesSeulement && !s.Locales.empty()) ajoute(s.Locales.back());
        ajoute(s.Globales);
        return r;
    }

    bool surEnregistrement(const script::Source& s) { return !s.FinSource() && !s.DebutSource(); }

    // Where a recordset stands, to be put back there.
    struct PositionJeu
    {
        QByteArray signet;
        bool avantPremier = false;
        // On a record that keeps no bookmark (a forward-only read): nothing can bring it back,
        // and going to its end would lose the record, so it is left where it is.
        bool sansRetour = false;
    };

    PositionJeu positionDe(const dao::Recordset& rs)
    {
        // If reading the position fails, the default remains, which remetPosition takes as past
        // the end.
        PositionJeu p;
        try {
            if (!rs.Bof() && !rs.Eof()) {
                if (rs.Bookmarkable())
                    p.signet = rs.Bookmark();
                else
                    p.sansRetour = true;
            } else {
                p.avantPremier = rs.Bof();
            }
        } catch (const vb::Erreur&) {
        }
        return p;
    }

    void remetPosition(dao::Recordset& rs, const PositionJeu& p)
    {
        if (p.sansRetour) return;
        try {
            if (!p.signet.isEmpty()) {
                rs.setBookmark(p.signet);
            } else if (p.avantPremier ? rs.Bof() : rs.Eof()) {
                // Where it was, before its start or past its end.
            } else if (!(rs.Bof() && rs.Eof())) {
                // A recordset has no direct move to these two places: it is brought to its first
                // or last record, then one step beyond. An empty recordset is excluded above, as
                // these moves would fail on it.
                if (p.avantPremier) {
                    rs.MoveFirst();
                    rs.MovePrevious();
                } else {
                    rs.MoveLast();
                    rs.MoveNext();
                }
            }
        } catch (const vb::Erreur&) {
        }
    }

    PositionJeu positionDe(const script::Source& s)
    {
        PositionJeu p;
        if (surEnregistrement(s))
            p.signet = s.SignetRetour();
        else
            p.avantPremier = s.DebutSource();
        return p;
    }

    void remetPosition(script::Source& s, const PositionJeu& p)
    {
        // The cheap ways come first: the bookmark, then no move at all, then the source's own
        // return past its end. Only when they do not apply is the source read up to one of its
        // ends.
        if (!p.signet.isEmpty() && s.VaAuSignet(p.signet)) return;
        // Still before its first or past its last record, as it was: a move there would read
        // the whole source again.
        if (p.signet.isEmpty() && (p.avantPremier ? s.DebutSource() : s.FinSource())) return;
        if (p.signet.isEmpty() && !p.avantPremier && s.RevientApresDernier()) return;
        // Also reached when a bookmark could not be found again while the source stands on a
        // record; it then goes past its end rather than staying on an unrelated record.
        if (surEnregistrement(s) || p.signet.isEmpty()) {
            if (s.NbEnregistrements() == 0) return;
            if (p.avantPremier) {
                s.LitPremier();
                s.LitPrecedent();
            } else {
                s.LitDernier();
                s.LitSuivant();
            }
        }
    }

    // --- Statistics --------------------------------------------------------------------------

    int genreStatistique(int options)
    {
        const int bits = options & OptionStatistiques;
        // Keeps the lowest bit set: with bits 2 and 4 both present, 6 & -6 gives 2. A control thus
        // has a single statistic.
        return bits & -bits; // the lowest kind asked
    }

    void prepareStatistiques()
    {
        EtatDeroulement& d = run();
        const ModeleCharge& m = modeleCharge();
        d.statistiques.clear();
        for (qsizetype i = 0; i < m.controles.size(); ++i) {
            const int genre = genreStatistique(m.controles[i].options);
            if (genre == 0) continue;
            Statistique s;
            s.controle = int(i);
            s.genre = genre;
            d.statistiques << s;
        }
        // Done once the list is complete, as RazStatistique works by index in it; the starting
        // value depends on the kind.
        for (qsizetype i = 0; i < d.statistiques.size(); ++i)
            RazStatistique(int(i));
    }

    void compteValeur(Statistique& s, const vb::Variant& valeur)
    {
        // Handled before the test for missing values: this kind counts records, including those
        // whose field is Null or not a number.
        if (s.genre == StatistiqueNombre) {
            s.valeur = vb::Variant(vb::CDbl(s.valeur) + 1);
            return;
        }
        if (valeur.isNull() || valeur.isEmpty()) return;
        double x = 0;
        try {
            x = vb::CDbl(valeur);
        } catch (const vb::Erreur&) {
            return; // a value that cannot be added nor compared
        }
        switch (s.genre) {
        case StatistiqueSomme:
        case StatistiqueCumul:
            s.valeur = vb::Variant(vb::CDbl(s.valeur) + x);
            break;
        case StatistiqueMoyenne:
            // The sum and the count are kept apart so that the mean stays exact as values come: 10
            // then 20 give 30 over 2, so 15.
            s.somme += x;
            ++s.nombre;
            s.valeur = vb::Variant(s.somme / s.nombre);
            break;
        case StatistiqueMinimum:
            // An empty value means nothing has been compared yet, so the first one is taken as it
            // is. Starting from 0 would give a minimum of 0 for 5 and 8.
            if (s.valeur.isEmpty() || x < vb::CDbl(s.valeur)) s.valeur = vb::Variant(x);
            break;
        case StatistiqueMaximum:
            if (s.valeur.isEmpty() || x > vb::CDbl(s.valeur)) s.valeur = vb::Variant(x);
            break;
        default:
            break;
        }
    }

    // Each record of a data source is counted once, however many blocks print on it.
    void majStatistiques(Etat& et)
    {
        // The record of the source the statistic before counted on, asked once for them all, and
        // the field it read: statistics of one field (a total carried forward, a group's and the
        // grand total) read it once.
        const script::Source* sourcePrecedente = nullptr;
        QByteArray signet;
        const ControleModele* champPrecedent = nullptr;
        vb::Variant valeurPrecedente;
        for (Statistique& s : et.Deroulement.statistiques) {
            try {
                const QList<ControleModele>& controles = std::as_const(et.Modele).controles;
                if (s.controle < 0 || s.controle >= controles.size()) continue;
                // The source is looked up when first needed and then kept; while the script has no
                // such variable yet, the statistic is simply passed over and tried again at the
                // next block.
                if (!s.source) {
                    script::Valeur v;
                    const QString nom = codepage::fromCp1252(controles[s.controle].source).trimmed();
                    if (nom.isEmpty() || !script::ChercheVariable(nom, v) || !v.source) continue;
                    s.source = v.source;
                }
                if (!surEnregistrement(*s.source)) continue;
                if (s.source.get() != sourcePrecedente) {
                    signet = s.source->Position();
                    sourcePrecedente = s.source.get();
                }
                // The same position as last time means this record is already counted. An empty
                // position cannot tell records apart, so the value is counted at each call.
                if (!signet.isEmpty() && signet == s.dernier) continue;
                // Noted before the value is read: if the reading fails, the record is not tried
                // again at the next block.
                s.dernier = signet;
                const ControleModele& c = controles[s.controle];
                if (c.type != ControleChamp) {
                    // A rubric's value comes from the owner window, which may move records.
                    compteValeur(s, ValeurControleBrute(s.controle));
                    // Both are forgotten so that the next statistic asks again for the position
                    // and the value, which may have changed.
                    sourcePrecedente = nullptr;
                    champPrecedent = nullptr;
                    continue;
                }
                if (!champPrecedent || champPrecedent->source != c.source || champPrecedent->champ != c.champ) {
                    // Cleared before the reading: if that raises an error, the next statistic must
                    // not take the older value for this field.
                    champPrecedent = nullptr;
                    valeurPrecedente = ValeurControleBrute(s.controle);
                    champPrecedent = &c;
                }
                compteValeur(s, valeurPrecedente);
            } catch (const vb::Erreur&) {
            }
        }
    }

    // --- Analysis --------------------------------------------------------------------------

    void analyse(int b)
    {
        EtatDeroulement& d = run();
        const QString nom = codepage::fromCp1252(modeleCharge().blocs[b].nom);
        bool enBas = false;
        // For a block queued for the foot the sources are listed without being questioned; for the
        // others, a source that cannot give its record count is left out.
        for (const EntreeFile& f : d.basDePage)
            if (f.bloc == b) enBas = true;
        QStringList sources;
        for (const auto& [n, s] : sourcesScript(true)) {
            if (!enBas) {
                try {
                    s->NbEnregistrements();
                } catch (const vb::Erreur&) {
                    continue;
                }
            }
            sources << n;
        }
        const QString liste = sources.join(u',');
        // One line per block name: a block met again has its sources added to the line it already
        // has.
        for (auto& ligne : d.analyse)
            if (ligne.first == nom) {
                ligne.second += u',' + liste;
                return;
            }
        d.analyse.append({ nom, liste });
    }

    // --- Queues ----------------------------------------------------------------------------

    int hauteurBloc(int b)
    {
        return blocValide(b) ? modeleCharge().blocs[b].hauteur : 0;
    }

    // The index of the first entry queued by that list, -1 when none.
    int premierParTexte(const QList<EntreeFile>& file, const QString& liste)
    {
        for (qsizetype i = 0; i < file.size(); ++i)
            if (file[i].texte.compare(liste, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }

    void enfileBasDePage(int b, const QString& nom, const QString& liste, int& insertion)
    {
        EtatDeroulement& d = run();
        // A name already queued is not added again, whatever list it comes from, so its height is
        // reserved once.
        for (const EntreeFile& f : d.basDePage)
            if (f.nom.compare(nom, Qt::CaseInsensitive) == 0) return;
        EntreeFile f;
        f.bloc = b;
        f.nom = nom;
        f.texte = liste;
        // The counter starts at 0 for each list, so its blocks go ahead of older entries while
        // keeping their own order: P and Q queued over X give P, Q, X.
        d.basDePage.insert(insertion++, f);
        // Reserves the room of the foot: a limit of 1000 becomes 920 for a block of 80.
        // ImprimeBasDePage gives that height back just before printing the block.
        pageCourante().limiteBas -= hauteurBloc(b);
    }

    void enfileDiffere(int b, const QString& nom, const QString& liste, int& insertion)
    {
        EntreeFile f;
        f.bloc = b;
        f.nom = nom;
        f.texte = liste;
        // Each source is noted with its current record, so that the block can print later with the
        // values of this moment. The two lists go in pairs; a source on no record gets an empty
        // bookmark.
        for (const auto& [n, s] : sourcesScript()) {
            f.sources << n;
            f.signets << (surEnregistrement(*s) ? s->Signet() : QByteArray());
        }
        run().differes.insert(insertion++, f);
    }

    void lisseEvenements(Etat& et)
    {
        // Only for output "E" with the preview on screen: the application's events are handled
        // there during a long run.
        if (sortieEst(et, u'E') && et.services().ApercuVisible()) core::ecran().DoEvents();
    }

} // namespace

// ---------------------------------------------------------------------------------------------

void DebutExemplaire()
{
    Etat& et = etat();
    EtatDeroulement& d = run();
    // This flag and the cut lists are the only parts of the earlier run that survive the reset
    // below.
    const bool pagineAvant = d.documentPagine;
    // The block lists already cut stay: their blocks are found again for another model.
    QHash<QString, std::shared_ptr<ListeBlocs>> listes = std::move(d.listes);
    d = EtatDeroulement();
    d.documentPagine = pagineAvant;
    d.listes = std::move(listes);
    EtatPage& p = pageCourante();
    // The page is rebuilt from scratch, but the drawing surface belongs to the caller's setup and
    // must be carried over. The output's size replaces the page's only where it is positive.
    SurfaceBloc* surface = p.surface;
    const bool surfacePeripherique = p.surfacePeripherique;
    const int hauteurPage = et.HauteurSortie > 0 ? et.HauteurSortie : p.hauteurPage;
    const int largeurPage = et.LargeurSortie > 0 ? et.LargeurSortie : p.largeurPage;
    p = EtatPage();
    p.surface = surface;
    p.surfacePeripherique = surfacePeripherique;
    // No foot is queued yet, so the bottom limit is the full page height.
    p.hauteurPage = p.limiteBas = hauteurPage;
    p.largeurPage = largeurPage;
    et.Page = et.Travail.PremierePage;
    script::AffecteVariable(QStringLiteral("Page"), vb::Variant(et.Page));
    ModeleCharge& m = modeleCharge();
    // Sized to the model so that a block or control index also serves in these lists; what an
    // earlier copy had saved is dropped.
    m.sauves = QList<AttributsSauves>(m.blocs.size());
    m.debordements = QList<QString>(m.controles.size());
    VideCacheValeurs();
    // Must follow the reset of the run, which emptied the statistics.
    prepareStatistiques();
}

void ImprimeBlocs(const vb::Variant& blocs, int options)
{
    if (arrete()) return;
    // A number prints that single block: nothing is queued, the options are not used and no
    // statistic is counted by this call.
    if (estNombre(blocs)) {
        ImprimeBloc(int(vb::CLng(blocs)));
        lisseEvenements(etat());
        return;
    }
    // A text is the list as it stands (no copy of it per record); other values as text, Null empty.
    if (blocs.isString())
        ImprimeBlocs(blocs.texteBrut(), options);
    else
        ImprimeBlocs(vb::CStr(blocs & vb::Variant()), options);
}

// Prints a list in four steps: deferred blocks due, space check, head, then queuing of the tail.
// The interruption flag is asked again after each step that prints, since any of them may have
// raised it.
void ImprimeBlocs(const QString& liste, int options)
{
    // The state read once: the run asks it many times per record.
    Etat& et = etat();
    const auto arrete = [&et] { return et.InterruptionImpression; };
    if (arrete()) return;
    EtatPage& p = et.PageCourante;
    // The zero character asks for the deferred entries up to and including the first one queued by
    // this same list, so that they print before the list queues its tail again.
    if (options & BlocsDifferes) ImprimeBlocsDifferes(QChar(0) + liste);
    if (arrete()) return;

    // The space check; never inside the page's own head or foot, which cannot break it.
    bool nouvelle = false;
    std::shared_ptr<const ListeBlocs> liste_ = listeBlocs(et, liste);
    // The list moves to a new page as a whole when it does not fit: with 150 left, a height of 150
    // stays and 151 breaks.
    if (pagine(et) && !p.enteteOuPied && espaceRestant(p) < hauteurListe(et, *liste_)) {
        SautPage(true);
        nouvelle = true;
        // Taken again after the break: the page's foot may have printed other lists.
        liste_ = listeBlocs(et, liste);
    }
    const ListeBlocs& parties = *liste_;
    const bool trois = parties.avecTroisPoints;
    if (trois && !p.pageOuverte && !arrete()) {
        NouvellePage();
        nouvelle = true;
    }
    // A page definition given again on the page that just printed it only queues its tail.
    const bool tetePrete = nouvelle && trois && estDefinitionPage(liste);
    if (!tetePrete) {
        for (qsizetype i = 0; i < parties.tete.size(); ++i) {
            if (arrete()) return;
            // A name not found when the list was cut is looked up once more; blocNomme raises the
            // error if it is still unknown.
            const int b = parties.blocsTete.value(i, -1) >= 0 ? parties.blocsTete[i] : blocNomme(parties.tete[i]);
            // Counted before the block is drawn, so that a total printed in it already includes
            // the current record.
            if (!et.Deroulement.statistiquesSuspendues) majStatistiques(et);
            ImprimeBloc(b);
        }
    }
    if (arrete()) return;
    int insertionBas = 0;
    int insertionDiffere = 0;
    // The blocks found with the list, while the model's blocks are still those (what printed may
    // have loaded another model).
    const bool trouves = blocsTrouves(et, parties);
    for (qsizetype i = 0; i < parties.queue.size(); ++i) {
        const QString& nom = parties.queue[i];
        const int b = trouves && parties.blocsQueue.value(i, -1) >= 0 ? parties.blocsQueue[i] : blocNomme(nom);
        // A hidden block is not queued and so reserves no room at the foot; the analysis keeps it,
        // to report its sources.
        if (!et.ModeAnalyse && std::as_const(et.Modele).blocs[b].nonImprime) continue;
        // The two options are independent: with both set, the block stands in both queues, and
        // ImprimeBlocsDifferes takes it out of the foot's when it prints it first.
        if (options & BlocsBasDePage) enfileBasDePage(b, nom, liste, insertionBas);
        if (options & BlocsDifferes) enfileDiffere(b, nom, liste, insertionDiffere);
    }
    // Recorded once the head has printed: done earlier, the test above would take a first use on a
    // new page for a repeat, and the head would not print.
    if (trois && (options & BlocsBasDePage)) EnregistreDefinitionPage(liste);
    lisseEvenements(et);
}

void ImprimeBloc(int b)
{
    Etat& et = etat();
    const auto arrete = [&et] { return et.InterruptionImpression; };
    EtatPage& p = et.PageCourante;
    if (arrete() || b < 0 || b >= et.Modele.blocs.size()) return;
    // Nothing is drawn in this mode: the block's sources are noted on an open page and the saved
    // attributes below are not touched.
    if (et.ModeAnalyse) {
        if (!p.pageOuverte) SautPage(true);
        analyse(b);
        return;
    }
    // The block's attributes as they are when it starts printing.
    struct
    {
        // Copied because drawing can reach ModifBloc through scripts; the block being printed
        // keeps the values it started with.
        int hauteur, basDePage, sautAvant, sautApres, nonImprime;
    } bloc;
    {
        const BlocModele& modeleBloc = std::as_const(et.Modele).blocs[b];
        bloc = { modeleBloc.hauteur, modeleBloc.basDePage, modeleBloc.sautAvant, modeleBloc.sautApres, modeleBloc.nonImprime };
    }
    if (!bloc.nonImprime) {
        if (bloc.sautAvant) FinPage();
        // Each turn draws one piece of the block, and blocContinue asks for another. The space is
        // tested once per turn, so a block taller than the page is drawn after a single break
        // instead of breaking forever.
        for (;;) {
            // The foot of a page that breaks here prints its own blocks: this block's overflow
            // state is its own again when it is drawn.
            const bool suite = p.blocContinue;
            if (!p.pageOuverte)
                SautPage(true);
            else if (pagine(et) && !p.enteteOuPied && p.limiteBas < p.positionY + bloc.hauteur)
                SautPage(true); // a block that fits exactly stays on the page
            // Leaves the loop rather than the function, so that temporary attributes are still put
            // back below.
            if (arrete()) break;
            p.blocContinue = suite;
            // A block to be set at the bottom: in the page's own head or foot, the gap above it is
            // filled. With a limit of 800, a height of 100 and a position of 650, the gap is 50.
            if (bloc.basDePage) {
                if (p.enteteOuPied)
                    RemplirVide(p.colonneX, p.positionY, p.limiteBas - bloc.hauteur - p.positionY, p.dernierBloc);
                else
                    p.basDifferes = true;
            }
            ImprBlocDirect(b, p.colonneX, p.positionY);
            et.Deroulement.aucunBlocImprime = false;
            // The break after the block waits for its last piece; an overflowing block must not
            // end the page twice.
            if (!p.blocContinue || arrete()) {
                if (bloc.sautApres) FinPage();
                break;
            }
        }
    }
    ModeleCharge& m = et.Modele;
    // Puts back the attributes that ModifBloc saved for a temporary change. Placed after the test
    // on nonImprime so that a block hidden for once gets its attributes back too.
    if (b < m.sauves.size() && m.sauves[b].aRestaurer) {
        const BlocModele& s = m.sauves[b].bloc;
        BlocModele& cible = m.blocs[b];
        cible.basDePage = s.basDePage;
        cible.sautAvant = s.sautAvant;
        cible.sautApres = s.sautApres;
        cible.nonImprime = s.nonImprime;
    }
}

void ImprimeBasDePage(const QString& texte)
{
    Etat& et = etat();
    if (!et.ImpressionEnCours && !et.ModeAnalyse) return;
    // The foot prints with the current record, which is counted with the body; without this it
    // would be counted by the foot's blocks as well.
    StatistiquesSuspendues suspendues;
    EtatDeroulement& d = run();
    int nombre = 0;
    // An empty text takes the whole queue, and a lone zero character the entries ahead of the
    // first one queued by a page definition. Any other text takes the entries ahead of that list's
    // first: with lists A, B and C queued, "C" prints two. An unknown list prints nothing.
    if (texte.isEmpty()) {
        nombre = int(d.basDePage.size());
    } else if (texte == QString(QChar(0))) {
        nombre = int(d.basDePage.size());
        for (qsizetype i = 0; i < d.basDePage.size(); ++i)
            if (estDefinitionPage(d.basDePage[i].texte)) {
                nombre = int(i);
                break;
            }
    } else {
        nombre = std::max(0, premierParTexte(d.basDePage, texte));
    }
    if (nombre == 0) return;
    // Taken out of the queue first: a page that breaks while they print does not print them again.
    const QList<EntreeFile> choisies = d.basDePage.mid(0, nombre);
    d.basDePage.remove(0, nombre);
    EtatPage& p = pageCourante();
    for (const EntreeFile& f : std::as_const(choisies)) {
        if (arrete()) break;
        try {
            // Left set by a block of the body that overflows, the flag would make the foot's block
            // print as a continuation.
            p.blocContinue = false;
            // Gives back the height reserved when the block was queued, without which the block
            // would not fit: 920 and 80 make 1000 again. The cap covers a block whose height has
            // grown since.
            p.limiteBas = std::min(p.limiteBas + hauteurBloc(f.bloc), p.hauteurPage);
            // An error in one block of the foot is dropped so that the following ones still print.
            ImprimeBlocs(f.nom, BlocsSimples);
        } catch (const vb::Erreur&) {
        }
    }
}

void ImprimeBlocsDifferes(const QString& texte)
{
    Etat& et = etat();
    if (!et.ImpressionEnCours && !et.ModeAnalyse) return;
    EtatDeroulement& d = run();
    int nombre = 0;
    // An empty text takes all entries. With lists A, B and C queued, a zero character followed by
    // "B" takes two entries, its own included, while "B" alone takes one.
    if (texte.isEmpty()) {
        nombre = int(d.differes.size());
    } else if (texte.startsWith(QChar(0))) {
        const int k = premierParTexte(d.differes, texte.mid(1));
        nombre = k < 0 ? 0 : k + 1;
    } else {
        nombre = std::max(0, premierParTexte(d.differes, texte));
    }
    if (nombre == 0) return;
    QList<EntreeFile> choisies;
    // Taken out before printing, as a page break or a nested list may come back here and must not
    // find the same entries.
    if (nombre == d.differes.size()) {
        choisies.swap(d.differes);
    } else {
        choisies = d.differes.mid(0, nombre);
        d.differes.remove(0, nombre);
    }
    StatistiquesSuspendues suspendues;

    // Where every recordset stands now: the company's, and the script's own sources.
    QVarLengthArray<QPair<dao::Recordset, PositionJeu>, 8> jeux;
    const dao::Database db = core::base().DbDossier;
    if (!db.isNothing())
        for (const dao::Recordset& rs : db.Recordsets())
            jeux.append({ rs, positionDe(rs) });
    QVarLengthArray<QPair<std::shared_ptr<script::Source>, PositionJeu>, 8> sources;
    for (const auto& [nom, s] : sourcesScript())
        sources.append({ s, positionDe(*s) });

    EtatPage& p = pageCourante();
    for (const EntreeFile& f : std::as_const(choisies)) {
        if (arrete()) break;
        try {
            // Brings each source back to the record it was on when the block was queued. One
            // without a bookmark, or no longer known to the script, stays where it is.
            for (qsizetype i = 0; i < f.sources.size(); ++i) {
                script::Valeur v;
                if (f.signets.value(i).isEmpty() || !script::ChercheVariable(f.sources[i], v) || !v.source) continue;
                v.source->VaAuSignet(f.signets[i]);
            }
            // A block waiting at the foot as well prints here only; its entry goes and the room it
            // reserved is returned to the page.
            for (qsizetype i = 0; i < d.basDePage.size(); ++i)
                if (d.basDePage[i].nom.compare(f.nom, Qt::CaseInsensitive) == 0) {
                    p.limiteBas = std::min(p.limiteBas + hauteurBloc(d.basDePage[i].bloc), p.hauteurPage);
                    d.basDePage.removeAt(i);
                    break;
                }
            ImprimeBlocs(f.nom, BlocsSimples);
        } catch (const vb::Erreur&) {
        }
    }

    // Reached after an interruption too, since the loop above is left by a break. Each source has
    // its own guard, so that a failure on one does not leave the others displaced.
    for (auto& [rs, pos] : jeux)
        remetPosition(rs, pos);
    for (auto& [s, pos] : sources) {
        try {
            remetPosition(*s, pos);
        } catch (const vb::Erreur&) {
        }
    }
}

int HauteurBlocs(const vb::Variant& blocs)
{
    if (!estNombre(blocs)) return HauteurBlocs(vb::CStr(blocs & vb::Variant()));
    const int b = int(vb::CLng(blocs));
    if (!blocValide(b)) return 0;
    const BlocModele& bloc = modeleCharge().blocs[b];
    // A block that breaks the page before it takes nothing from the current page, hence 0, as in
    // hauteurListe.
    return bloc.nonImprime || bloc.sautAvant ? 0 : bloc.hauteur;
}

int HauteurBlocs(const QString& liste)
{
    Etat& et = etat();
    return hauteurListe(et, *listeBlocs(et, liste));
}

int EspaceRestant()
{
    return espaceRestant(pageCourante());
}

void ModifBloc(const vb::Variant& bloc, const QString& attributs)
{
    const int b = indexDe(bloc);
    if (!blocValide(b)) return;
    // The words become single letters: "SAV,-SAP" ends as "s,-S", which sets the break before and
    // clears the break after. Everything is put in capitals first, so a small "s" can only come
    // from SAV.
    QString a = attributs.toUpper();
    a.replace(QStringLiteral("SAV"), QStringLiteral("s"));
    a.replace(QStringLiteral("SAP"), QStringLiteral("S"));
    a.replace(QStringLiteral("TEMP"), QStringLiteral("T"));
    ModeleCharge& m = modeleCharge();
    if (m.sauves.size() < m.blocs.size()) m.sauves.resize(m.blocs.size());
    BlocModele& cible = m.blocs[b];
    // A letter present sets its attribute, or clears it just after a "-".
    const auto lettre = [&a](QChar l, bool& active) {
        const qsizetype i = a.indexOf(l);
        // In "-C" the letter is at 1 and follows the dash, so the attribute is cleared; a letter
        // at 0 always sets it. Only the first occurrence counts.
        active = !(i > 0 && a.at(i - 1) == u'-');
        return i >= 0;
    };
    bool active = false;
    // Must come before the changes below, or the changed attributes would be saved instead of the
    // earlier ones.
    if (lettre(u'T', active) && active) {
        m.sauves[b].bloc = cible;
        m.sauves[b].aRestaurer = true;
    }
    static const QList<QPair<QChar, int BlocModele::*>> drapeaux { { u'C', &BlocModele::nonImprime },
        { u's', &BlocModele::sautAvant }, { u'S', &BlocModele::sautApres }, { u'B', &BlocModele::basDePage } };
    // An attribute whose letter is absent keeps its value.
    for (const auto& [l, drapeau] : drapeaux)
        if (lettre(l, active)) cible.*drapeau = active ? 1 : 0;
    if (lettre(u'V', active)) BlocSansValeurs(b, active ? 1 : 0);
}

bool BlocVide(const vb::Variant& bloc)
{
    const int b = indexDe(bloc);
    // An unknown block gives false, not true.
    return blocValide(b) && modeleCharge().blocs[b].controles.isEmpty();
}

void EnregistreDefinitionPage(const QString& texte)
{
    if (!estDefinitionPage(texte)) run().definitionsPage << texte;
}

void RazStatistique(int indice)
{
    QList<Statistique>& s = run().statistiques;
    // The last record counted is left as it is, so a reset in the middle of a record does not make
    // it count twice.
    if (indice < 0 || indice >= s.size()) return;
    Statistique& st = s[indice];
    st.somme = 0;
    st.nombre = 0;
    if (st.genre == StatistiqueMinimum || st.genre == StatistiqueMaximum)
        st.valeur = vb::Variant();
    else
        st.valeur = vb::Variant(0.0);
}

bool LitStatistique(int controle, vb::Variant& valeur)
{
    EtatDeroulement& d = run();
    // Covers a reading made before the statistics were prepared; they then start from their
    // initial values.
    if (d.statistiques.isEmpty() && !modeleCharge().controles.isEmpty()) prepareStatistiques();
    for (qsizetype i = 0; i < d.statistiques.size(); ++i) {
        const Statistique& s = d.statistiques[i];
        if (s.controle != controle) continue;
        valeur = s.valeur;
        const bool supprimee = controle < modeleCharge().controles.size()
            && (std::as_const(modeleCharge()).controles[controle].options & OptionValeurSupprimee) != 0;
        // Reading starts a new group: a sum of 30 is returned, then begins again at 0. A running
        // total goes on, and so does a control whose value is suppressed, as nothing was printed.
        if (s.genre != StatistiqueCumul && !supprimee) RazStatistique(int(i));
        return true;
    }
    return false;
}

int NombreLignesBloc(const vb::Variant& bloc)
{
    const int b = indexDe(bloc);
    if (!blocValide(b)) return 0;
    // The result is the largest need among the overflowing controls, never below 1 for a known
    // block: pieces of 3 and 5 give 5. Empty values ask for nothing more.
    int n = 1;
    const ModeleCharge& m = modeleCharge();
    for (qint32 c : m.blocs[b].controles) {
        if (c < 0 || c >= m.controles.size()) continue;
        const ControleModele& ctl = m.controles[c];
        if (!(ctl.options & OptionDebordement) || (ctl.options & OptionValeurSupprimee)) continue;
        const vb::Variant v = ValeurControle(c);
        if (v.isNull() || v.isEmpty()) continue;
        n = std::max(n, PiecesTexte(c, vb::CStr(v)));
    }
    return n;
}

int NombreRepetitionsBloc(const vb::Variant& bloc)
{
    const int b = indexDe(bloc);
    if (!blocValide(b)) return 0;
    const ModeleCharge& m = modeleCharge();
    // With a line type attached to the block, controls count even without the overflow option;
    // otherwise only overflowing ones do.
    const bool style = !LigneTypeBloc(codepage::fromCp1252(m.blocs[b].nom)).isEmpty();
    int n = 1;
    for (qint32 c : m.blocs[b].controles) {
        if (c < 0 || c >= m.controles.size()) continue;
        const ControleModele& ctl = m.controles[c];
        if (ctl.type <= 200 || (ctl.options & OptionValeurSupprimee)) continue;
        if (!style && !(ctl.options & OptionDebordement)) continue;
        const vb::Variant v = ValeurControle(c);
        if (v.isNull() || v.isEmpty()) continue;
        n = std::max(n, RepetitionsTexte(b, c, vb::CStr(v)));
    }
    return n;
}

void AssocieLigneType(const QString& bloc, const QString& typeLigne)
{
    // Trimmed and in capitals here and in LigneTypeBloc alike, so that a name is found however the
    // script writes it.
    run().lignesTypes.insert(bloc.trimmed().toUpper(), typeLigne.trimmed().toUpper());
}

QString LigneTypeBloc(const QString& bloc)
{
    return run().lignesTypes.value(bloc.trimmed().toUpper());
}

void FixeCompteurPage(int n)
{
    // The counter and the script's variable must change together, or a block printing Page would
    // show another number than the run holds.
    etat().Page = n;
    script::AffecteVariable(QStringLiteral("Page"), vb::Variant(n));
}

int DerniereDefinitionPage()
{
    return int(run().definitionsPage.size()) - 1;
}

void TronqueDefinitionsPage(int dernier)
{
    QStringList& d = run().definitionsPage;
    // The argument is the last index to keep, not a count: 1 leaves two definitions, and a
    // negative value none. A shorter list is filled up with empty texts to that length.
    if (dernier < 0) {
        d.clear();
        return;
    }
    while (d.size() > dernier + 1)
        d.removeLast();
    while (d.size() < dernier + 1)
        d << QString();
}

void RemplaceDefinitionPage(const QString& texte)
{
    QStringList& d = run().definitionsPage;
    // Only the first definition changes; those after it stay in place.
    if (d.isEmpty())
        d << texte;
    else
        d[0] = texte;
}

QString DefinitionPage(int indice)
{
    return run().definitionsPage.value(indice);
}

QString PremierBasDePage()
{
    // The text of the list that queued the entry, not the block's name: this is what
    // ImprimeBasDePage compares its argument with.
    return run().basDePage.isEmpty() ? QString() : run().basDePage.first().texte;
}

QString PremierDiffere()
{
    return run().differes.isEmpty() ? QString() : run().differes.first().texte;
}

bool AucunBlocImprime()
{
    // Turned false by ImprimeBloc once a block has been drawn, which the analysis never does.
    return run().aucunBlocImprime;
}

bool VerbeDeroulement(const QString& nom, QList<vb::Variant>& args, vb::Variant& resultat)
{
    // A missing argument reads as an empty value, so the calls below need no count of them unless
    // absence has a meaning of its own.
    const auto arg = [&args](int i) { return args.value(i); };
    const auto texteArg = [&args](int i) { return vb::CStr(args.value(i) & vb::Variant()); };
    resultat = vb::Variant();
    // Names are compared exactly and must come in capitals. False at the end means the name is not
    // one of these, so the caller can look elsewhere.
    if (nom == QLatin1String("IMPRIMEBLOCS")) {
        ImprimeBlocs(arg(0), args.size() > 1 ? int(vb::CLng(arg(1))) : BlocsBasDePage);
    } else if (nom == QLatin1String("ENREGISTREDEFINITIONPAGE")) {
        EnregistreDefinitionPage(texteArg(0));
    } else if (nom == QLatin1String("SAUTPAGE")) {
        SautPage(args.isEmpty() ? false : vb::Vrai(arg(0)));
    } else if (nom == QLatin1String("MODIFBLOC")) {
        ModifBloc(arg(0), texteArg(1));
    } else if (nom == QLatin1String("ASSOCIERLIGNETYPE")) {
        AssocieLigneType(texteArg(0), texteArg(1));
    } else if (nom == QLatin1String("IMPRIMERBASDEPAGE")) {
        ImprimeBasDePage(texteArg(0));
    } else if (nom == QLatin1String("IMPRIMERDIFFERES")) {
        ImprimeBlocsDifferes(texteArg(0));
    } else if (nom == QLatin1String("COMPTEURPAGE")) {
        FixeCompteurPage(int(vb::CLng(arg(0))));
    } else if (nom == QLatin1String("DEFINITIONPAGE")) {
        // A number truncates the list of page definitions; a text becomes its first one.
        if (estNombre(arg(0)))
            TronqueDefinitionsPage(int(vb::CLng(arg(0))));
        else
            RemplaceDefinitionPage(texteArg(0));
    } else if (nom == QLatin1String("RAZSTATISTIQUE")) {
        RazStatistique(int(vb::CLng(arg(0))));
    } else if (nom == QLatin1String("ESPACERESTANT")) {
        resultat = vb::Variant(int(EspaceRestant()));
    } else if (nom == QLatin1String("HAUTEURBLOCS")) {
        resultat = vb::Variant(int(HauteurBlocs(arg(0))));
    } else if (nom == QLatin1String("ESPACEINSUFFISANT")) {
        // The same comparison as the space check of ImprimeBlocs: an exact fit is enough.
        resultat = vb::Variant(EspaceRestant() < HauteurBlocs(arg(0)));
    } else if (nom == QLatin1String("BLOCVIDE")) {
        resultat = vb::Variant(BlocVide(arg(0)));
    } else if (nom == QLatin1String("NOMBRELIGNESBLOC")) {
        resultat = vb::Variant(int(NombreLignesBloc(arg(0))));
    } else if (nom == QLatin1String("NOMBREREPETITIONSBLOC")) {
        resultat = vb::Variant(int(NombreRepetitionsBloc(arg(0))));
    } else if (nom == QLatin1String("ATTRIBUTSBLOC")) {
        const int b = indexDe(arg(0));
        // Unlike the measuring verbs, which answer 0 for an unknown block, this one raises an
        // error.
        if (!blocValide(b)) vb::leveErreur(script::BlocInconnu, QStringLiteral("Bloc « %1 » inconnu").arg(texteArg(0)));
        resultat = vb::Variant(AttributsBloc(b));
    } else {
        return false;
    }
    return true;
}

} // namespace print
