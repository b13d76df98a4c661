/*
 * Shared helpers for the windows: searching and selecting combo and list entries, filling those
 * controls, filtering numeric input and showing the facts of the machine. The searches work either
 * on the visible text or on the number held as item data, and the first match wins. LlenadoCombo
 * is the one helper that remembers a control between calls; its start call chooses the target and
 * its end call forgets it. MostrarInfoSistema only lays out what DatosDelSistema gathers afresh at
 * each call.
 */
#include "ui/UtilidadesUi.h"

#include "common/LocaleColombia.h"
#include "common/SystemPaths.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTableView>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>
#include <optional>

namespace norvane::ui {

namespace {

// QComboBox::addItem(text, data) stores its data under Qt::UserRole, so list items must use this
// same role for the searches to work alike on both controls.
constexpr int kRolItemData = Qt::UserRole;

// Spaces around the number are dropped, and the conversion follows the C locale: " 12" gives 12,
// while "1,5" and an empty text give no value.
std::optional<double> comoNumero(const QString &valor)
{
    bool ok = false;
    const double d = valor.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

} // namespace

void AnchoParaTitulos(QTableView *grilla)
{
    QHeaderView *h = grilla->horizontalHeader();
    // A column of width 0 is skipped just like a hidden one, so this never brings it back into
    // view. With a caption that needs 90 pixels, a column of 60 grows to 90 and one of 120 is not
    // touched.
    for (int c = 0; c < h->count(); ++c) {
        if (!h->isSectionHidden(c) && h->sectionSize(c) > 0 && h->sectionSize(c) < h->sectionSizeHint(c))
            h->resizeSection(c, h->sectionSizeHint(c));
    }
}

void SeleccionarTextoCombo(QComboBox *combo, const QString &texto)
{
    // The result is dropped, so a caller that must know whether the text was there calls
    // BuscarTextoCombo itself.
    BuscarTextoCombo(combo, texto);
}

bool BuscarTextoCombo(QComboBox *combo, const QString &texto)
{
    if (!combo)
        return false;
    const int i = combo->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Leaving here matters: setCurrentIndex(-1) would clear the selection that a failed search has
    // to keep.
    if (i < 0)
        return false;
    combo->setCurrentIndex(i);
    return true;
}

bool BuscarTextoCombo(QListWidget *lista, const QString &texto)
{
    if (!lista)
        return false;
    // The comparison is exact and counts letter case, as in the combo overload; of two equal texts
    // the upper row is selected.
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->text() == texto) {
            lista->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

void SeleccionarItemDataCombo(QComboBox *combo, qint64 itemData)
{
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        // An item without item data converts to 0, so a search for 0 also stops at such an item if
        // it comes first.
        if (combo->itemData(i, kRolItemData).toLongLong() == itemData) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    // Unlike the search by text, a miss here clears the selection, so the combo does not go on
    // showing an item of another value.
    combo->setCurrentIndex(-1);
}

int BuscarItemData(const QComboBox *combo, const QString &valor)
{
    // Both sides are compared as double, so "12.0" finds the item 12 and "12.5" matches no whole
    // number. Text that is no number ends in -1 before any item is read.
    const auto v = comoNumero(valor);
    if (!combo || !v)
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i, kRolItemData).toDouble() == *v)
            return i;
    }
    return -1;
}

int BuscarItemData(const QListWidget *lista, const QString &valor)
{
    const auto v = comoNumero(valor);
    if (!lista || !v)
        return -1;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->data(kRolItemData).toDouble() == *v)
            return i;
    }
    return -1;
}

void LlenadoCombo::IniciarLlenadoCombo(QComboBox *combo)
{
    m_combo = combo;
    m_lista = nullptr;
}

void LlenadoCombo::IniciarLlenadoCombo(QListWidget *lista)
{
    m_lista = lista;
    // AgregarItemCombo tests the combo first, so a combo left over from an unfinished fill would
    // otherwise receive the items meant for this list.
    m_combo = nullptr;
}

void LlenadoCombo::AgregarItemCombo(const QString &texto, qint64 itemData)
{
    // kSinItemData is -1, so -1 cannot be stored as item data through this call: such an item gets
    // none and later reads as 0.
    const QVariant dato = itemData == kSinItemData ? QVariant() : QVariant(itemData);
    if (m_combo) {
        // A combo picks its first item by itself; the fill must not.
        const bool bloqueado = m_combo->blockSignals(true);
        // In an empty combo this is -1; addItem moves the index to 0 and the lines below put it
        // back to -1, all while signals are blocked.
        const int actual = m_combo->currentIndex();
        m_combo->addItem(texto, dato);
        if (m_combo->currentIndex() != actual)
            m_combo->setCurrentIndex(actual);
        // Puts back the earlier state instead of plain false, so a caller that had already blocked
        // the combo's signals keeps them blocked.
        m_combo->blockSignals(bloqueado);
    } else if (m_lista) {
        // Created without a parent; addItem below hands the item over to the list, which deletes
        // it.
        auto *item = new QListWidgetItem(texto);
        if (dato.isValid())
            item->setData(kRolItemData, dato);
        m_lista->addItem(item);
    }
}

void LlenadoCombo::TerminarLlenadoCombo()
{
    // With both pointers null, AgregarItemCombo adds nothing until the next IniciarLlenadoCombo.
    m_combo = nullptr;
    m_lista = nullptr;
}

QValidator::State ValidadorDigitos::validate(QString &texto, int &) const
{
    // With a limit of 3, "123" passes and "1234" is refused whole; it is not cut to fit. An empty
    // text is Acceptable, so a box that must be filled in needs its own check.
    if (m_maximo > 0 && texto.size() > m_maximo)
        return Invalid;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            return Invalid;
    }
    return Acceptable;
}

QValidator::State ValidadorNumeroTexto::validate(QString &texto, int &) const
{
    // The second point is what refuses the text: "1.5" passes and "1.5.2" does not. Signs and
    // commas are refused too, while an empty text or a lone "." passes, so the caller must still
    // check the conversion.
    int puntos = 0;
    for (QChar c : texto) {
        if (c == u'.') {
            if (++puntos > 1)
                return Invalid;
        } else if (c < u'0' || c > u'9') {
            return Invalid;
        }
    }
    return Acceptable;
}

QList<QPair<QString, QString>> DatosDelSistema()
{
    const QLocale &loc = localeCO();
    QList<QPair<QString, QString>> d;
    d << qMakePair(QStringLiteral("Sistema operativo"), QSysInfo::prettyProductName());
    d << qMakePair(QStringLiteral("Núcleo"), QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion());
    d << qMakePair(QStringLiteral("Arquitectura"), QSysInfo::currentCpuArchitecture());
    d << qMakePair(QStringLiteral("Procesadores"), QString::number(QThread::idealThreadCount()));
    d << qMakePair(QStringLiteral("Nombre del equipo"), QSysInfo::machineHostName());
    // USER is the usual variable on Unix systems and USERNAME the one on Windows.
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty())
        usuario = qEnvironmentVariable("USERNAME");
    d << qMakePair(QStringLiteral("Usuario del sistema"), usuario);
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        d << qMakePair(QStringLiteral("Pantalla"), QStringLiteral("%1 x %2 píxeles, %3 ppp")
                                                       .arg(s->size().width())
                                                       .arg(s->size().height())
                                                       .arg(qRound(s->logicalDotsPerInch())));
    }
    const QString datos = DirectorioDatosPorDefecto();
    // With no default data directory, the disk of the current directory is measured instead.
    const QStorageInfo disco(datos.isEmpty() ? QStringLiteral(".") : datos);
    if (disco.isValid()) {
        d << qMakePair(QStringLiteral("Disco de datos"), disco.rootPath());
        // Bytes are divided by 1024 three times, so 5368709120 bytes count as 5 GB, written with
        // two decimals in the format of localeCO.
        d << qMakePair(QStringLiteral("Espacio libre"),
                       loc.toString(double(disco.bytesAvailable()) / (1024.0 * 1024.0 * 1024.0), 'f', 2)
                           + QStringLiteral(" GB de ")
                           + loc.toString(double(disco.bytesTotal()) / (1024.0 * 1024.0 * 1024.0), 'f', 2)
                           + QStringLiteral(" GB"));
    }
    d << qMakePair(QStringLiteral("Versión de Qt"), QString::fromLatin1(qVersion()));
    return d;
}

void MostrarInfoSistema(QWidget *parent)
{
    QDialog dlg(parent);
    dlg.setWindowTitle(QStringLiteral("Información del Sistema"));
    auto *texto = new QPlainTextEdit(&dlg);
    texto->setObjectName(QStringLiteral("txtInfoSistema"));
    texto->setReadOnly(true);
    QString contenido;
    for (const auto &[rotulo, valor] : DatosDelSistema())
        contenido += rotulo + QStringLiteral(": ") + valor + u'\n';
    texto->setPlainText(contenido);
    auto *botones = new QDialogButtonBox(&dlg);
    QPushButton *aceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("BtnAceptar"));
    // The button box only emits accepted; without this connection the button would not close the
    // dialog.
    QObject::connect(botones, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    auto *lay = new QVBoxLayout(&dlg);
    lay->addWidget(texto);
    lay->addWidget(botones);
    dlg.resize(480, 320);
    dlg.exec();
}

} // namespace norvane::ui
