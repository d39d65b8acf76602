# The layers of the code, bottom up: one line per layer, its name, then its top-level folders (a
# folder's windows, <folder>/fenetres/, sit in the folder's layer). Read by the build (the include
# manifest, VurezoBuild.cmake) and by the include check (VerifieInclusions.cmake), which refuses:
#   - an include or a declared library of a higher layer: nothing includes up, so grid includes
#     neither company nor lists, and nothing below the shell proper includes it;
#   - in a logic library, an include of a windows folder (*/fenetres/) or of a widget library
#     (VZ_DOSSIERS_WIDGETS);
#   - a target of a folder that no line names.
# docs/ARCHITECTURE.md prints this table. The session (session/) holds the services the business
# code calls; the shell proper (shell/: start-up, identification, main window, menus, icon bar,
# toolbox) stands above every business layer, and the installation, which uses it, above it.
set(VZ_COUCHES
  "platform: platform"
  "core: core"
  "services: dialogs print"
  "vatreturn: vatreturn"
  "grid: grid"
  "company: company"
  "session: session"
  "triggers: triggers"
  "server: server"
  "lists: lists"
  "accounts: accounts"
  "entry: entry"
  "editions: editions"
  "fax: fax"
  "deferred: deferred"
  "lettering: lettering"
  "statements: statements"
  "analytic: analytic"
  "closing: closing"
  "vat: vat"
  "exchange: exchange"
  "exports: exports"
  "maintenance: maintenance"
  "consult: consult"
  "shell: shell"
  "tools: tools installation"
  "programs: apps tests bench fuzz")

# The platform's widget libraries: only windows libraries include them.
set(VZ_DOSSIERS_WIDGETS platform/forms platform/qorctl platform/qorcmn)
