/*
 * Lets the operator build the sequence of control files for a mass load and hands the answer back
 * through m_archivoSeleccionado. Chosen files pass through agregarArchivo(), which turns each into
 * one line of text, or a stored list is read back in one go; both end in two parallel list
 * widgets. Starting the sequence writes those lines to the list file unless they are already
 * stored. m_listaAlmacenada tells whether the stored file still matches what was added or removed
 * here. While the dialog is open the answer may hold a path, but on closing it is "OK" or empty.
 */
#include "load/ui/FrmIpsRips.h"

#include "ui/Formularios.h"
#include "ui/Logo.h"
#include "common/Twips.h"
#include "common/Utilidades.h"
#include "ui/DialogoComun.h"
#include "load/ui/Controles.h"
#include "load/ui/ListaCargue.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace norvane::ui {

namespace {

using Icono = InterfazMensajes::Icono;

const QString kTituloImportacion = QStringLiteral("Importacion RIPS");


void cursorEspera()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

} // namespace

// Builds the window in its short form, with the sequence list hidden until ampliar() opens it. The
// caller's answer string is emptied here, so an earlier answer cannot be taken for a new one.
FrmIpsRips::FrmIpsRips(QString &archivoSeleccionado, EntornoListaCargue entorno, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_archivoSeleccionado(archivoSeleccionado), m_entorno(std::move(entorno))
{
    setObjectName(QStringLiteral("FrmIpsRips"));
    setWindowTitle(QStringLiteral("Selección de Archivos RIPS"));
    setModal(true);

    ImgLogoApp = new QLabel(this);
    ImgLogoApp->setObjectName(QStringLiteral("ImgLogoApp"));
    ImgLogoApp->setPixmap(logoEntidad(m_entorno.logoEntidad, Pixeles(1200)));
    ImgLogoApp->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    Label1 = new QLabel(QStringLiteral("Seleccione los Archivos de Control (CT), que acompañan los reportes de RIPS "
                                       "de las Instituciones Prestadoras correspondientes."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    cmdNuevo = CrearBoton(QStringLiteral("&Nuevo"), "cmdNuevo", this, 1500);
    CmdAceptar = CrearBoton(QStringLiteral("&Seleccionar"), "CmdAceptar", this, 1500);
    cmdConfig = CrearBoton(QStringLiteral("&Selección Previa"), "cmdConfig", this, 1500);
    cmdAlmacenar = CrearBoton(QStringLiteral("&Almacenar"), "cmdAlmacenar", this, 1500);
    CmdCancelar = CrearBoton(QStringLiteral("&Cancelar"), "CmdCancelar", this, 1500);

    m_inferior = new QWidget(this);
    Label2 = new QLabel(QStringLiteral("Secuencia Para Importación de Archivos"), m_inferior);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont negrita = Label2->font();
    negrita.setBold(true);
    Label2->setFont(negrita);
    lstIPS = new QListWidget(m_inferior);
    lstIPS->setObjectName(QStringLiteral("lstIPS"));
    lstIPS->setEnabled(false);
    lstIPS->setToolTip(QStringLiteral("Doble clic: retira el archivo de la secuencia"));
    // Hidden twin of lstIPS, outside the layouts. Row i must hold the same entry in both lists, so
    // additions, removals and clearing go to the two together.
    lstCodIPS = new QListWidget(this);
    lstCodIPS->setObjectName(QStringLiteral("lstCodIPS"));
    lstCodIPS->hide();
    CmdCargue = CrearBoton(QStringLiteral("Iniciar &Secuencia"), "CmdCargue", m_inferior, 1500);
    CmdCargue->setEnabled(false);

    auto *botones = new QVBoxLayout;
    for (QPushButton *b : {CmdAceptar, cmdConfig, cmdAlmacenar, cmdNuevo, CmdCancelar})
        botones->addWidget(b);
    botones->addStretch(1);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(ImgLogoApp);
    arriba->addWidget(Label1, 1);
    arriba->addSpacing(Pixeles(150));
    arriba->addLayout(botones);

    auto *abajo = new QGridLayout(m_inferior);
    abajo->setContentsMargins(0, 0, 0, 0);
    abajo->addWidget(Label2, 0, 0, 1, 2);
    abajo->addWidget(lstIPS, 1, 0, 1, 2);
    abajo->addWidget(CmdCargue, 2, 1);
    abajo->setColumnStretch(0, 1);
    // Hidden before the height is fixed further down: a hidden widget does not count in the
    // layout's size hint, so the window takes only the height of the upper part.
    m_inferior->hide();

    auto *v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addWidget(m_inferior, 1);
    setFixedWidth(Pixeles(9600));
    setFixedHeight(sizeHint().height());

    connect(CmdAceptar, &QPushButton::clicked, this, &FrmIpsRips::CmdAceptar_Click);
    connect(cmdAlmacenar, &QPushButton::clicked, this, [this] { cmdAlmacenar_Click(); });
    connect(CmdCargue, &QPushButton::clicked, this, &FrmIpsRips::CmdCargue_Click);
    connect(cmdConfig, &QPushButton::clicked, this, &FrmIpsRips::cmdConfig_Click);
    connect(cmdNuevo, &QPushButton::clicked, this, &FrmIpsRips::cmdNuevo_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmIpsRips::CmdCancelar_Click);
    connect(lstIPS, &QListWidget::itemDoubleClicked, this, [this] { lstIPS_DblClick(); });

    // Load: every opening starts with no answer and empty lists.
    m_archivoSeleccionado.clear();
    vaciarListas();
    lstIPS->setEnabled(true);
}

// The callback is optional; calling an empty std::function would throw.
void FrmIpsRips::estado(const QString &texto) const
{
    if (m_entorno.estado)
        m_entorno.estado(texto);
}

void FrmIpsRips::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

// Repeats the access check whenever the window becomes active again. ActivationChange also arrives
// when the window loses activation, hence the isActiveWindow() test.
void FrmIpsRips::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

// Choosing files needs a level above 3: level 4 enables the button, level 3 leaves it disabled.
void FrmIpsRips::Form_Activate()
{
    CmdAceptar->setEnabled(m_entorno.nivel > 3);
}

// accept(), reject() and the window's close button all end here. A path left over from the last
// file chosen is dropped, so the caller sees "OK" or an empty string.
void FrmIpsRips::done(int r)
{
    // Unload: any way of closing leaves "OK" or nothing.
    if (m_archivoSeleccionado != QLatin1String("OK"))
        m_archivoSeleccionado.clear();
    QDialog::done(r);
}

void FrmIpsRips::vaciarListas()
{
    lstIPS->clear();
    lstCodIPS->clear();
}

void FrmIpsRips::agregarEntrada(const QString &linea)
{
    lstIPS->addItem(linea);
    lstCodIPS->addItem(linea);
}

// Opens the lower part with the sequence, once per window; later calls return at the guard.
void FrmIpsRips::ampliar()
{
    if (m_ampliada)
        return;
    m_ampliada = true;
    m_inferior->show();
    setFixedHeight(Pixeles(6000));
    if (const QScreen *s = screen()) {
        const QRect r = s->availableGeometry();
        // Centres the taller window vertically and leaves its x alone. On a screen area 1000
        // pixels high starting at 0, a frame of 400 goes to y = 300.
        move(x(), r.top() + (r.height() - frameGeometry().height()) / 2);
    }
}

// Adds one control file to the sequence. A file that cannot be opened, is empty, has the wrong
// format or is already listed gets a message and is left out; the caller's loop then goes on with
// the next file of the selection.
void FrmIpsRips::agregarArchivo(const QString &ruta)
{
    m_archivoSeleccionado = ruta;
    const EntradaLista e = EntradaDeControl(ruta);
    // CmdAceptar_Click() set the wait cursor; it is taken off before a message can appear.
    RestaurarCursor();
    InterfazMensajes &m = MensajesPrograma();
    switch (e.falla) {
    case EntradaLista::Falla::NoAbre:
        m.mostrar(kTituloImportacion,
                  QStringLiteral("No se pudo leer el archivo «") + QDir::toNativeSeparators(ruta) +
                      QStringLiteral("»: ") + e.error,
                  Icono::Advertencia);
        return;
    case EntradaLista::Falla::Vacia:
        m.mostrar(kTituloImportacion,
                  QStringLiteral("Archivo no pudo ser leído. Se encontraron registros inconsistentes. Se recomienda "
                                 "la devolución a su fuente de origen"),
                  Icono::Advertencia);
        return;
    case EntradaLista::Falla::Formato:
        m.mostrar(kTituloImportacion,
                  QStringLiteral("Formato Incorrecto en el Archivo Seleccionado «") + QDir::toNativeSeparators(ruta) +
                      QStringLiteral("» "),
                  Icono::Advertencia);
        return;
    case EntradaLista::Falla::Ninguna:
        break;
    }
    // Shown in the title of the next file chooser. It is set before the duplicate test, so a file
    // already listed appears there too.
    m_ultimoArchivoControl = QFileInfo(ruta).fileName();
    for (int i = 0; i < lstCodIPS->count(); ++i) {
        // Duplicates are judged by the line made from the control file, not by its path.
        if (lstCodIPS->item(i)->text() == e.linea) {
            m.mostrar(kTituloImportacion, QStringLiteral("Archivo Ya se ha Adicionado a la Lista de Importaciones"),
                      Icono::Advertencia);
            return;
        }
    }
    setEnabled(false);
    cursorEspera();
    estado(QStringLiteral("Registrando Archivo Seleccionado..."));
    agregarEntrada(e.linea);
    // The list file on disk no longer matches the sequence, so starting it must write the file
    // again.
    m_listaAlmacenada = false;
    setEnabled(true);
    estado(QStringLiteral("Listo"));
    RestaurarCursor();
}

// Opens the file chooser again and again until the operator declines to add more or cancels it.
// Choosing three files calls agregarArchivo() three times and then asks once; after a yes,
// cancelling the next chooser gives an empty selection, which ends the loop even though otro is
// still true.
void FrmIpsRips::CmdAceptar_Click()
{
    InterfazMensajes &m = MensajesPrograma();
    bool otro = false;
    do {
        RestaurarCursor();
        if (lstIPS->count() > 0)
            lstIPS->setCurrentRow(lstIPS->count() - 1);

        PeticionAbrir p;
        p.titulo = QStringLiteral("Importar Archivo Rips ") + m_ultimoArchivoControl;
        p.filtros = FiltrosImportar(QStringLiteral("RIPS "), QStringLiteral("CT"));
        p.filtroInicial = 1;
        p.multiple = true;
        // The folder of the last file chosen in any chooser of the program.
        const QString ultimo = DialogoComun::instancia().nombreArchivo();
        // Without a folder separator the name would resolve against the working directory, so only
        // a name that carries a folder sets the starting one.
        if (ultimo.contains(u'/') || ultimo.contains(u'\\'))
            p.carpetaInicial = QFileInfo(ultimo).absolutePath();
        const QStringList elegidos = DialogoComun::instancia().abrir(p, this);
        // value(0) yields an empty string for a cancelled chooser, where at(0) would be out of
        // range. The loop condition depends on that empty string.
        m_archivoSeleccionado = elegidos.value(0);

        bool prohibido = false;
        // One name that is not permitted turns down the whole selection; none of its files is
        // added.
        for (const QString &r : elegidos)
            prohibido = prohibido || NombreNoPermitido(r);
        if (prohibido) {
            m.mostrar(QStringLiteral("Importación Rips"),
                      QStringLiteral("El nombre del archivo seleccionado contiene caracteres no permitidos.  Debe "
                                     "modificar este nombre para poder seleccionar el archivo"),
                      Icono::Informacion);
        } else if (!elegidos.isEmpty()) {
            cursorEspera();
            for (const QString &r : elegidos)
                agregarArchivo(r);
            otro = m.preguntar(QStringLiteral("Importación Masiva de Rips"),
                               QStringLiteral("¿Desea seleccionar otro(s) archivo(s) de Control para la importación "
                                              "de Archivos RIPS desde IPS o Administradoras ?"),
                               Icono::Pregunta, true);
            // The list may still be empty when every chosen file was refused; the window then
            // keeps its short form.
            if (lstIPS->count() > 0)
                ampliar();
        }
    } while (!m_archivoSeleccionado.trimmed().isEmpty() && otro);
    CmdCargue->setEnabled(true);
}

// Writes the sequence to the list file and sets the answer to "OK". True also when there is
// nothing to write, because the list is empty or already stored; false only when writing failed,
// which makes CmdCargue_Click() stop.
bool FrmIpsRips::cmdAlmacenar_Click()
{
    if (lstIPS->count() == 0 || m_listaAlmacenada)
        return true;
    cursorEspera();
    estado(QStringLiteral("Registrando Archivos a Procesar..."));
    QStringList lineas;
    for (int i = 0; i < lstIPS->count(); ++i)
        lineas << lstIPS->item(i)->text();
    QString error;
    const bool ok = EscribirListaCargue(m_entorno.rutaLista, lineas, &error);
    estado(QStringLiteral("Listo"));
    RestaurarCursor();
    if (!ok) {
        // Answering "OK" here would load whatever list was there before.
        m_archivoSeleccionado.clear();
        MensajesPrograma().mostrar(kTituloImportacion,
                                   QStringLiteral("No se pudo almacenar la lista de archivos a procesar en «") +
                                       QDir::toNativeSeparators(m_entorno.rutaLista) + QStringLiteral("»: ") +
                                       error,
                                   Icono::Critico);
        return false;
    }
    m_archivoSeleccionado = QStringLiteral("OK");
    m_listaAlmacenada = true;
    return true;
}

// Confirms, stores the sequence if needed and closes the window as accepted. A refusal or a failed
// write clears the answer and leaves the window open.
void FrmIpsRips::CmdCargue_Click()
{
    // The start button can be enabled while the sequence is empty, after a cancelled chooser for
    // instance, so the check is made here.
    if (lstIPS->count() == 0)
        return;
    if (!MensajesPrograma().preguntar(
            kTituloMensajes,
            QStringLiteral("El proceso masivo puede durar varias horas. ¿Está seguro de Iniciar Ahora?"),
            Icono::Pregunta, true)) {
        m_archivoSeleccionado.clear();
        return;
    }
    // Needed even if the list was stored before: choosing a duplicate afterwards puts its path in
    // the answer while the list still counts as stored, and the write that sets "OK" is then
    // skipped.
    m_archivoSeleccionado = QStringLiteral("OK");
    if (!m_listaAlmacenada && !cmdAlmacenar_Click())
        return;
    estado(QStringLiteral("Listo"));
    RestaurarCursor();
    accept();
}

// Replaces the current sequence with the stored one. The lists are emptied before reading, so
// after a failed read the sequence stays empty.
void FrmIpsRips::cmdConfig_Click()
{
    InterfazMensajes &m = MensajesPrograma();
    if (!m.preguntar(kTituloMensajes,
                     QStringLiteral("¿Desea Utilizar Un Archivo Previamente Almacenado con la lista de archivos de "
                                    "Cargue ?. Perderá la Configuración Actual de Cargue"),
                     Icono::Pregunta, false))
        return;
    vaciarListas();
    QString error;
    const std::optional<QStringList> lineas = LeerListaCargue(m_entorno.rutaLista, &error);
    if (!lineas) {
        // No list and no error text means that nothing was stored before; an error text means that
        // reading failed.
        if (error.isEmpty())
            m.mostrar(QStringLiteral("Norvane Rips"),
                      QStringLiteral("No Existe algún archivo de Configuración Previa. Utilice el Botón Seleccionar "
                                     "para Adicionar Archivos"),
                      Icono::Advertencia);
        else
            ManejarError(0, error);
        return;
    }
    // The stored lines go in as they are; the control files behind them are not opened again here.
    for (const QString &l : *lineas)
        agregarEntrada(l);
    ampliar();
    CmdCargue->setEnabled(true);
}

// Empties the sequence only; the window keeps its size and the list file is not touched.
void FrmIpsRips::cmdNuevo_Click()
{
    if (MensajesPrograma().preguntar(kTituloMensajes,
                                     QStringLiteral("¿Esta Seguro de Iniciar una Nueva Configuración de Cargue ?"),
                                     Icono::Pregunta, false))
        vaciarListas();
}

void FrmIpsRips::CmdCancelar_Click()
{
    if (!MensajesPrograma().preguntar(kTituloMensajes,
                                      QStringLiteral("¿Esta Seguro de Cancelar la Configuración de Cargue ?"),
                                      Icono::Pregunta, false))
        return;
    // Must come before reject(): done() keeps an "OK" left by an earlier "Almacenar", and the
    // cancelled window would then answer as if the load were wanted.
    m_archivoSeleccionado.clear();
    RestaurarCursor();
    reject();
}

// Takes the double-clicked entry out of the sequence, leaving the control file itself alone.
void FrmIpsRips::lstIPS_DblClick()
{
    const int i = lstIPS->currentRow();
    if (i < 0 || !lstIPS->currentItem() || !lstIPS->currentItem()->isSelected())
        return;
    // takeItem() passes ownership to the caller, hence the delete. Both calls use the row saved in
    // i, since the current row can change once an item is gone. Removing row 1 of three moves row
    // 2 up to 1 in both lists, which keeps them parallel.
    delete lstCodIPS->takeItem(i);
    delete lstIPS->takeItem(i);
    m_listaAlmacenada = false;
}

} // namespace norvane::ui
