/*
 * Lets the operator choose one of three kinds of database, checks the entries and registers them
 * in the settings. The constructor builds the widgets and fills them from the current
 * configuration; choosing an option enables its own fields and clears most of the others.
 * Accepting gathers the widgets into an EntradaBD, which goes through CheckErrors() and then
 * Registrar(), whose callback opens the database behind a VentanaArranque. m_cerrando marks a
 * close already decided, and m_terminar tells the caller that the program must end.
 */
#include "app/ui/frmBD.h"

#include "app/ui/VentanaArranque.h"
#include "db/ActualizacionAparte.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"
#include "db/OdbcPlatform.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace norvane {

namespace {

// The object name is the key by which a field can be found from outside, so it repeats the
// member's name.
QLineEdit *caja(QWidget *padre, const char *nombre, bool clave = false)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    if (clave)
        c->setEchoMode(QLineEdit::Password);
    return c;
}

// A port of 0 means none given. The box shows its special text at the minimum, 0; that text is a
// blank because Qt takes an empty one as no special text and would show "0".
QSpinBox *puerto(QWidget *padre, const char *nombre)
{
    auto *s = new QSpinBox(padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setRange(0, 65535);
    s->setSpecialValueText(QStringLiteral(" "));
    s->setToolTip(QStringLiteral("Puerto (vacío: el del servidor por defecto)"));
    return s;
}

QLabel *etiqueta(const QString &t, QWidget *padre)
{
    auto *l = new QLabel(t, padre);
    l->setWordWrap(true);
    return l;
}

} // namespace

frmBD::frmBD(const Configuracion &cfg, const QString &rutaIni, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_cfg(cfg), m_rutaIni(rutaIni)
{
    setObjectName(QStringLiteral("frmBD"));
    setWindowTitle(QStringLiteral("Seleccionar base de datos"));
    setModal(true);

    // The layouts below move each radio button into its own group box, and Qt makes radio buttons
    // exclusive by themselves only among siblings. This group keeps a single one checked across
    // the three boxes.
    auto *grupo = new QButtonGroup(this);
    const QString usuario = QStringLiteral("Usuario");
    const QString contrasena = QStringLiteral("Contraseña");
    const QString credenciales =
        QStringLiteral("Digite el nombre del usuario y la contraseña para conectarse a la base de datos");

    // Local
    optBdLocal = new QRadioButton(QStringLiteral("Local (SQLite)"), this);
    optBdLocal->setObjectName(QStringLiteral("optBdLocal"));
    lblRutaBd = new QLabel(this);
    lblRutaBd->setObjectName(QStringLiteral("lblRutaBd"));
    lblRutaBd->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblRutaBd->setMinimumWidth(360);
    cmdRutaBD = new QPushButton(QStringLiteral("..."), this);
    cmdRutaBD->setObjectName(QStringLiteral("cmdRutaBD"));
    cmdRutaBD->setFixedWidth(32);
    auto *local = new QGroupBox(this);
    auto *gl = new QGridLayout(local);
    gl->addWidget(optBdLocal, 0, 0, 1, 2);
    gl->addWidget(etiqueta(QStringLiteral("Seleccione la ruta de la base de datos:"), local), 1, 0, 1, 2);
    gl->addWidget(lblRutaBd, 2, 0);
    gl->addWidget(cmdRutaBD, 2, 1);

    // PostgreSQL server
    optBdServidor = new QRadioButton(QStringLiteral("Servidor (PostgreSQL)"), this);
    optBdServidor->setObjectName(QStringLiteral("optBdServidor"));
    cmbServidor = new QComboBox(this);
    cmbServidor->setObjectName(QStringLiteral("cmbServidor"));
    cmbServidor->setEditable(true);
    txtPuerto = puerto(this, "txtPuerto");
    txtBaseDatos = caja(this, "txtBaseDatos");
    txtUsuarioSqlServer = caja(this, "txtUsuarioSqlServer");
    txtClaveSqlServer = caja(this, "txtClaveSqlServer", true);
    auto *servidor = new QGroupBox(this);
    auto *gs = new QGridLayout(servidor);
    gs->addWidget(optBdServidor, 0, 0, 1, 4);
    gs->addWidget(etiqueta(QStringLiteral("Seleccione el nombre del servidor de base de datos:"), servidor),
                  1, 0, 1, 4);
    gs->addWidget(cmbServidor, 2, 0, 1, 2);
    gs->addWidget(new QLabel(QStringLiteral("Puerto"), servidor), 2, 2);
    gs->addWidget(txtPuerto, 2, 3);
    gs->addWidget(new QLabel(QStringLiteral("Base de datos"), servidor), 3, 0);
    gs->addWidget(txtBaseDatos, 3, 1, 1, 3);
    gs->addWidget(etiqueta(credenciales, servidor), 4, 0, 1, 4);
    gs->addWidget(new QLabel(usuario, servidor), 5, 0);
    gs->addWidget(txtUsuarioSqlServer, 5, 1);
    gs->addWidget(new QLabel(contrasena, servidor), 5, 2);
    gs->addWidget(txtClaveSqlServer, 5, 3);

    // ODBC data source
    optBdOdbc = new QRadioButton(QStringLiteral("Origen de datos ODBC"), this);
    optBdOdbc->setObjectName(QStringLiteral("optBdOdbc"));
    cmbFuenteDatos = new QComboBox(this);
    cmbFuenteDatos->setObjectName(QStringLiteral("cmbFuenteDatos"));
    cmbFuenteDatos->setEditable(true);
    cmbFuenteDatos->addItems(fuentesDatosOdbc());
    cmbControladorOdbc = new QComboBox(this);
    cmbControladorOdbc->setObjectName(QStringLiteral("cmbControladorOdbc"));
    // The empty entry must stay at index 0: the option handlers go back to "no driver" with
    // setCurrentIndex(0).
    cmbControladorOdbc->addItem(QString());
    cmbControladorOdbc->addItems(driversOdbc());
    txtServidorOdbc = caja(this, "txtServidorOdbc");
    txtPuertoOdbc = puerto(this, "txtPuertoOdbc");
    txtBaseDatosOdbc = caja(this, "txtBaseDatosOdbc");
    txtUsuarioOdbc = caja(this, "txtUsuarioOdbc");
    txtClaveOdbc = caja(this, "txtClaveOdbc", true);
    auto *odbc = new QGroupBox(this);
    auto *go = new QGridLayout(odbc);
    go->addWidget(optBdOdbc, 0, 0, 1, 4);
    go->addWidget(new QLabel(QStringLiteral("Origen de datos"), odbc), 1, 0);
    go->addWidget(cmbFuenteDatos, 1, 1, 1, 3);
    go->addWidget(etiqueta(QStringLiteral(
                               "Seleccione el nombre del controlador que utilizará para conectarse a la base "
                               "de datos"),
                           odbc),
                  2, 0, 1, 4);
    cmbControladorOdbc->setToolTip(QStringLiteral("Vacío: el origen de datos ya existe y se usa como está"));
    go->addWidget(cmbControladorOdbc, 3, 0, 1, 4);
    go->addWidget(new QLabel(QStringLiteral("Servidor"), odbc), 4, 0);
    go->addWidget(txtServidorOdbc, 4, 1);
    go->addWidget(new QLabel(QStringLiteral("Puerto"), odbc), 4, 2);
    go->addWidget(txtPuertoOdbc, 4, 3);
    go->addWidget(new QLabel(QStringLiteral("Base de datos"), odbc), 5, 0);
    go->addWidget(txtBaseDatosOdbc, 5, 1, 1, 3);
    go->addWidget(etiqueta(credenciales, odbc), 6, 0, 1, 4);
    go->addWidget(new QLabel(usuario, odbc), 7, 0);
    go->addWidget(txtUsuarioOdbc, 7, 1);
    go->addWidget(new QLabel(contrasena, odbc), 7, 2);
    go->addWidget(txtClaveOdbc, 7, 3);

    grupo->addButton(optBdLocal);
    grupo->addButton(optBdServidor);
    grupo->addButton(optBdOdbc);

    // Network domains: no enumeration of servers here; the list stays empty.
    cmbDominios = new QComboBox(this);
    cmbDominios->setObjectName(QStringLiteral("cmbDominios"));
    cmbDominios->hide();

    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    // Enter is handled in keyPressEvent(), whichever field has the focus, so the button does not
    // need to be a default one.
    BtnAceptar->setAutoDefault(false);
    auto *logo = new QLabel(this);
    logo->setPixmap(logoEntidad(m_cfg.LogoEntidad, 96));
    auto *botones = new QVBoxLayout;
    botones->addWidget(logo, 0, Qt::AlignHCenter);
    botones->addStretch();
    botones->addWidget(BtnAceptar);

    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    lblEstado->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto *opciones = new QVBoxLayout;
    opciones->addWidget(local);
    opciones->addWidget(servidor);
    opciones->addWidget(odbc);
    auto *h = new QHBoxLayout;
    h->addLayout(opciones, 1);
    h->addLayout(botones);
    auto *v = new QVBoxLayout(this);
    v->addLayout(h);
    v->addWidget(lblEstado);
    setMinimumWidth(700);

    // clicked() comes from the operator and not from setChecked(), so seleccionar() has to call
    // these handlers itself.
    connect(optBdLocal, &QRadioButton::clicked, this, &frmBD::optBdLocal_Click);
    connect(optBdServidor, &QRadioButton::clicked, this, &frmBD::optBdServidor_Click);
    connect(optBdOdbc, &QRadioButton::clicked, this, &frmBD::optBdOdbc_Click);
    connect(cmdRutaBD, &QPushButton::clicked, this, &frmBD::cmdRutaBD_Click);
    connect(BtnAceptar, &QPushButton::clicked, this, &frmBD::BtnAceptar_Click);

    // Last, because it writes to the widgets made above and runs the option handlers, which touch
    // nearly all of them.
    Consultar();
}

// Without a settings file the dialog is never shown: the message is given, terminar() becomes true
// and the caller gets Rejected. The constructor only notes the case, since it cannot return a
// result.
int frmBD::exec()
{
    if (m_sinConfiguracion) {
        Mostrar(MensajeSinConfiguracion());
        m_terminar = true;
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void frmBD::estado(const QString &t)
{
    lblEstado->setText(t);
    // Painted at once: the work that follows a status text can hold the event loop, and a normal
    // update would appear only after it.
    lblEstado->repaint();
}

// Fills the dialog from m_cfg. When the settings file does not exist it leaves the widgets as
// built and sets the flag that exec() looks at.
void frmBD::Consultar()
{
    if (!QFileInfo::exists(m_rutaIni)) {
        m_sinConfiguracion = true;
        return;
    }
    estado(QStringLiteral("Consultando parámetros..."));
    // Qualified because the member of the same name hides the free function.
    const EntradaBD e = norvane::Consultar(m_cfg);
    // Must come before the fields are filled: the option's handler clears the other options'
    // fields and puts in defaults, such as "postgres" for the user, which the stored values then
    // replace.
    seleccionar(e.opcion);
    switch (e.opcion) {
    case OpcionBD::Local:
        lblRutaBd->setText(e.archivo);
        break;
    case OpcionBD::Servidor:
        cmbServidor->setCurrentText(e.servidor);
        txtPuerto->setValue(e.puerto);
        txtBaseDatos->setText(e.baseDatos);
        txtUsuarioSqlServer->setText(e.usuarioServidor);
        txtClaveSqlServer->setText(e.claveServidor);
        break;
    case OpcionBD::Odbc:
        // Only the credentials come back here; server, port, database and driver stay as built, as
        // an existing data source is used without them.
        txtUsuarioOdbc->setText(e.usuarioOdbc);
        txtClaveOdbc->setText(e.claveOdbc);
        break;
    // seleccionar() does nothing for this value, so the fields of all three options are disabled
    // here until one is clicked.
    case OpcionBD::Ninguna:
        habilitar();
        break;
    }
    // Set for every option, as no option handler clears the data source.
    cmbFuenteDatos->setCurrentText(e.fuenteDatos);
    estado(QStringLiteral("Listo"));
}

// Does what a click by the operator would do: checks the button, then runs its handler.
void frmBD::seleccionar(OpcionBD o)
{
    switch (o) {
    case OpcionBD::Local:
        optBdLocal->setChecked(true);
        optBdLocal_Click();
        break;
    case OpcionBD::Servidor:
        optBdServidor->setChecked(true);
        optBdServidor_Click();
        break;
    case OpcionBD::Odbc:
        optBdOdbc->setChecked(true);
        optBdOdbc_Click();
        break;
    case OpcionBD::Ninguna:
        break;
    }
}

// Enables the fields of the checked option and disables the rest; with none checked, all are
// disabled. The radio buttons themselves are not touched, so another option can still be chosen.
void frmBD::habilitar()
{
    const bool local = optBdLocal->isChecked();
    const bool servidor = optBdServidor->isChecked();
    const bool odbc = optBdOdbc->isChecked();
    cmdRutaBD->setEnabled(local);
    for (QWidget *w : std::initializer_list<QWidget *>{cmbServidor, txtPuerto, txtBaseDatos,
                                                       txtUsuarioSqlServer, txtClaveSqlServer})
        w->setEnabled(servidor);
    for (QWidget *w :
         std::initializer_list<QWidget *>{cmbFuenteDatos, cmbControladorOdbc, txtServidorOdbc, txtPuertoOdbc,
                                          txtBaseDatosOdbc, txtUsuarioOdbc, txtClaveOdbc})
        w->setEnabled(odbc);
}

// Empties the server and ODBC fields, except the data source name, and proposes a file. The path
// is replaced on each click: one picked earlier gives way to norvane.db in the data directory.
void frmBD::optBdLocal_Click()
{
    habilitar();
    for (QLineEdit *c : {txtBaseDatos, txtUsuarioSqlServer, txtClaveSqlServer, txtServidorOdbc,
                         txtBaseDatosOdbc, txtUsuarioOdbc, txtClaveOdbc})
        c->clear();
    cmbServidor->setCurrentText(QString());
    txtPuerto->setValue(0);
    txtPuertoOdbc->setValue(0);
    cmbControladorOdbc->setCurrentIndex(0);
    lblRutaBd->setText(
        QDir::toNativeSeparators(QDir(m_cfg.directorioDatos()).filePath(QStringLiteral("norvane.db"))));
}

void frmBD::optBdServidor_Click()
{
    // Servers are typed: there is no enumeration of the network's servers
    // here; the list offers this workstation and the server already set.
    if (cmbServidor->findText(QStringLiteral("localhost")) < 0)
        cmbServidor->addItem(QStringLiteral("localhost"));
    // Trimmed both for the search and for the entry, so that stray spaces do not add the same
    // server twice on later clicks. The search is exact, capitals included.
    if (!m_cfg.servidor.trimmed().isEmpty() && cmbServidor->findText(m_cfg.servidor.trimmed()) < 0)
        cmbServidor->addItem(m_cfg.servidor.trimmed());
    habilitar();
    lblRutaBd->clear();
    for (QLineEdit *c : {txtServidorOdbc, txtBaseDatosOdbc, txtUsuarioOdbc, txtClaveOdbc})
        c->clear();
    txtPuertoOdbc->setValue(0);
    cmbControladorOdbc->setCurrentIndex(0);
    // The defaults go only into blank fields; a user or database name already typed survives
    // another click on this option.
    if (txtUsuarioSqlServer->text().trimmed().isEmpty())
        txtUsuarioSqlServer->setText(QStringLiteral("postgres"));
    if (txtBaseDatos->text().trimmed().isEmpty())
        txtBaseDatos->setText(QStringLiteral("norvane"));
}

// Leaves the data source and the driver alone, and proposes no defaults: the fields of this option
// keep what they had.
void frmBD::optBdOdbc_Click()
{
    habilitar();
    lblRutaBd->clear();
    for (QLineEdit *c : {txtBaseDatos, txtUsuarioSqlServer, txtClaveSqlServer})
        c->clear();
    cmbServidor->setCurrentText(QString());
    txtPuerto->setValue(0);
}

void frmBD::cmdRutaBD_Click()
{
    // A new file name is welcome: the database is created there on saving.
    const QString ruta = QFileDialog::getSaveFileName(
        this, QStringLiteral("Seleccione la ruta donde se encuentra la base de datos de Norvane"), QString(),
        QStringLiteral("Base de datos de Norvane (*.db *.sqlite *.sqlite3)"), nullptr,
        QFileDialog::DontConfirmOverwrite);
    // A cancelled file dialog gives an empty path, which clears the label, so the earlier path is
    // not kept.
    elegirArchivo(ruta);
}

// The label is the only store of the chosen path, and entradas() reads it from there. A path
// refused by ValidarArchivoLocal() clears it after the message, so a rejected choice cannot be
// accepted later by pressing Aceptar.
void frmBD::elegirArchivo(const QString &ruta)
{
    if (ruta.isEmpty()) {
        lblRutaBd->clear();
        return;
    }
    const Mensaje m = ValidarArchivoLocal(ruta);
    if (!m.vacio()) {
        Mostrar(m);
        lblRutaBd->clear();
        return;
    }
    lblRutaBd->setText(QDir::toNativeSeparators(ruta));
}

// Copies every field whatever the option, and without trimming; opcion tells the reader which of
// them count. With no button checked, opcion keeps the initial value of EntradaBD.
EntradaBD frmBD::entradas() const
{
    EntradaBD e;
    if (optBdLocal->isChecked())
        e.opcion = OpcionBD::Local;
    else if (optBdServidor->isChecked())
        e.opcion = OpcionBD::Servidor;
    else if (optBdOdbc->isChecked())
        e.opcion = OpcionBD::Odbc;
    e.archivo = lblRutaBd->text();
    e.servidor = cmbServidor->currentText();
    e.puerto = txtPuerto->value();
    e.baseDatos = txtBaseDatos->text();
    e.usuarioServidor = txtUsuarioSqlServer->text();
    e.claveServidor = txtClaveSqlServer->text();
    e.fuenteDatos = cmbFuenteDatos->currentText();
    e.controlador = cmbControladorOdbc->currentText();
    e.servidorOdbc = txtServidorOdbc->text();
    e.puertoOdbc = txtPuertoOdbc->value();
    e.baseDatosOdbc = txtBaseDatosOdbc->text();
    e.usuarioOdbc = txtUsuarioOdbc->text();
    e.claveOdbc = txtClaveOdbc->text();
    return e;
}

// Checks, registers, then reports. Success closes the dialog with Accepted; on failure the
// operator either stays to correct the entries or leaves, which also ends the program. An error
// found by CheckErrors() returns before anything is registered and puts the focus where the error
// says.
void frmBD::BtnAceptar_Click()
{
    const EntradaBD e = entradas();
    const ErrorEntrada err = CheckErrors(e);
    if (!err.vacio()) {
        MostrarYEnfocar(this, err.mensaje, err.foco);
        return;
    }
    estado(QStringLiteral("Registrando parámetros..."));
    // Override cursors form a stack, so each set needs its own restore on every path. With the
    // callback the order is set, restore, set, restore; without it, set, restore. Both end with
    // the stack as it was.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList avisos;
    // Building a new database's schema and code tables takes seconds, and an
    // old one may wait for another workstation's upgrade: its window says so.
    const bool ok = Registrar(e, m_cfg, m_rutaIni, &avisos, [this](const Configuracion &cfg, bool crearArchivo) {
        // The wait cursor is lifted while the progress window is up, since its Salir button is
        // there to be clicked.
        QApplication::restoreOverrideCursor();
        ActualizacionAparte trabajo(cfg, migracionesDelSistema(), crearArchivo);
        // Declared after the work it refers to, so it is destroyed first; esperar() returns when
        // the work has ended.
        VentanaArranque ventana(trabajo, this);
        BaseAbierta b = ventana.esperar();
        // Put back for the rest of Registrar(), and to match the restore that follows it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return b;
    });
    QApplication::restoreOverrideCursor();
    // Warnings are shown whether the registration succeeded or not, before its outcome is told.
    for (const QString &a : avisos)
        Mostrar(Mensaje{Icono::Advertencia, kTituloMensajes, a});
    estado(QStringLiteral("Listo"));
    if (ok) {
        Mostrar(MensajeEleccionGuardada());
        // Set before accept(), so that a close event from here on is let through without testing
        // the connection.
        m_cerrando = true;
        accept();
        return;
    }
    // Nothing was saved: correct the entries, or leave.
    if (!Preguntar(PreguntaConfigurar())) {
        // Refusing to go on configuring ends the program: terminar() is what the caller reads
        // after exec(), as Rejected alone does not tell why.
        m_terminar = true;
        m_cerrando = true;
        reject();
    }
}

// Tests the configuration held in m_cfg, not what is typed in the fields. On failure it asks
// whether to go on configuring: yes returns false with the dialog still open; no returns false
// with the dialog already rejected and m_cerrando set. The caller must look at m_cerrando to tell
// the two apart.
bool frmBD::ValidarConexion()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = norvane::ValidarConexion(m_cfg);
    QApplication::restoreOverrideCursor();
    if (ok)
        return true;
    if (!Preguntar(PreguntaConfigurar())) {
        m_terminar = true;
        m_cerrando = true;
        reject();
    }
    return false;
}

// The window may close without saving only if the current configuration connects, or if the close
// was already decided.
void frmBD::closeEvent(QCloseEvent *e)
{
    if (m_cerrando || ValidarConexion()) {
        m_cerrando = true;
        e->accept();
        return;
    }
    // When ValidarConexion() has itself rejected the dialog, m_cerrando is now set and the event
    // is left to go through; ignoring it would oppose a close that was just decided.
    if (!m_cerrando)
        e->ignore();
}

// Enter accepts from any field that leaves the key to the dialog.
void frmBD::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (BtnAceptar->isEnabled())
            BtnAceptar_Click();
        return;
    }
    // QDialog would call reject() on Escape and skip the connection test of closeEvent(), so the
    // key is dropped here.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

} // namespace norvane
