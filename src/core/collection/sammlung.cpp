/*
 * Holds the list of collection entries and moves plot texts between that list, the section boxes,
 * the plot on screen and the files. An opened file is parsed, copied to the temporary collection
 * and loaded from there; edits go from the boxes or the plot into the entry and then to the
 * temporary file, while savecoll writes the user's own file. The index selected names the entry
 * shown, and editIndex the one the boxes may be written back to. Because drawing an entry changes
 * the plot too, autoUpdateEntry, busy and the reading and interpreting flags keep such changes
 * from being stored as the user's.
 */
#include "core/collection/sammlung.h"

#include "core/base/host.h"
#include "core/base/menu.h"
#include "core/base/menu_names.h"
#include "core/collection/settings.h"
#include "core/model/plot_model.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopedValueRollback>

namespace lorimund {

// The plot model keeps the entry buffer without knowing the entry fields.
static_assert(kFieldCount == kEntryFieldCount);

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Removes exactly one final CR LF: "a" with two of them keeps one, and a lone LF stays.
QString readandcut(const QString &text)
{
    return text.endsWith(kCrLf) ? text.left(text.size() - 2) : text;
}

QString changedQuestion()
{
    return QStringLiteral("Die Sammlung ist geändert worden. Soll sie gespeichert werden?");
}

} // namespace

sammlung::sammlung(PlotModel &model, Evaluator &evaluator, Host &host, MenuTree &menu, Settings &settings,
                   SammlungPeers &peers)
    : model_(model), evaluator_(evaluator), host_(host), menu_(menu), settings_(settings), peers_(peers)
{
    window.caption = untitledCaption();
    detail.Label3 = QStringLiteral(" (kein Eintrag angewählt)");
}

// ---- Collection file ----

bool sammlung::writeText(const QString &path, const QString &text)
{
    const QString failure = writeFileAtomically(path, encodeFileText(text));
    // The path alone decides how a failure is reported: for the temporary file once until a write
    // succeeds again, for any other file each time.
    const bool temp = path == model_.session.tempCollectionPath;
    if (failure.isEmpty()) {
        if (temp) {
            // Success arms the warning again. tempText_ is set only here after a write, so after a
            // failure autosave still sees a difference and tries once more.
            tempWriteFailed_ = false;
            tempText_ = text;
        }
        return true;
    }
    if (temp) {
        // The safety net is gone: say so once, and keep working.
        if (!tempWriteFailed_)
            host_.messageBox(QStringLiteral("Die temporäre Sammlungsdatei kann nicht geschrieben werden:\n") + path +
                                 QStringLiteral("\n") + failure +
                                 QStringLiteral("\n\nSpeichern Sie die Sammlung, damit nichts verloren geht."),
                             QString(), Host::Icon::Exclamation, Host::Buttons::Ok);
        tempWriteFailed_ = true;
    } else {
        host_.messageBox(QStringLiteral("Die Datei kann nicht geschrieben werden:\n") + path + QStringLiteral("\n") +
                             failure,
                         QString(), Host::Icon::Exclamation, Host::Buttons::Ok);
    }
    return false;
}

void sammlung::writefile(const QString &path, int flag)
{
    // While loadcoll fills the list, a write would store a half-loaded collection. lastWriteOk_
    // then keeps its former value.
    if (reading_)
        return;
    // The entry buffer is written as it stands; unlike autosave, this method does not call aktpuff
    // first.
    lastWriteOk_ = writeText(path, composeCollection(model_.session.entryBuffer, entries));
    // Set even if the write failed, since the change in memory exists all the same, and set before
    // saveini so that the settings are written after it.
    if (flag == 1)
        model_.session.collectionChanged = true;
    settings_.saveini();
}

// Returns false when the save has to wait or there is no temporary path. True means the state was
// compared, and written if needed, not that the write succeeded.
bool sammlung::autosave()
{
    if (reading_ || interpreting_ || model_.session.busy > 0 || model_.session.tempCollectionPath.isEmpty())
        return false;
    aktpuff();
    const QString text = composeCollection(model_.session.entryBuffer, entries);
    // Comparing with the text last written spares the disk a write when nothing has changed.
    if (text != tempText_)
        writeText(model_.session.tempCollectionPath, text);
    return true;
}

// Takes the present state as already stored without writing it, so the next autosave writes only
// if something differs from now on.
void sammlung::autosaveBaseline()
{
    aktpuff();
    tempText_ = composeCollection(model_.session.entryBuffer, entries);
}

// Bit 1 of flags reads the settings afterwards, bit 2 appends instead of replacing: 1 replaces, 3
// appends, and both read the settings. The result is the error text, empty on success.
QString sammlung::loadcoll(const QString &path, int flags)
{
    QFile file(path);
    // A file that cannot be opened returns here, before the list or the selection has been
    // touched.
    if (!file.open(QIODevice::ReadOnly)) {
        host_.messageBox(file.errorString(), QString(), Host::Icon::Exclamation, Host::Buttons::Ok);
        return file.errorString();
    }
    const QString text = decodeFileText(file.readAll());
    file.close();
    QString error;
    {
        // Writing the collection waits while it is read.
        const QScopedValueRollback reading(reading_, true);
        const bool append = flags & 2;
        if (!append) {
            entries.clear();
            // Both indices refer to the list just cleared and must not outlive it.
            selected = -1;
            editIndex = -1;
            for (QString &t : txt)
                t.clear();
            detail.txt.clear();
        }
        // Passing the present count lets the names given to unnamed blocks follow on from the
        // existing entries when appending. Entries read before an error are kept.
        CollectionRead read = readCollection(text, int(entries.size()));
        for (CollectionEntry &e : read.entries)
            entries.push_back(std::move(e));
        if (read.error.isEmpty()) {
            // Takes the "__tmp__" block out of the list so that it does not appear as an entry;
            // bufferFound tells openPath whether there is a plot to draw.
            model_.session.bufferFound = takepuff(entries, model_.session.entryBuffer);
        } else {
            model_.session.bufferFound = false;
            QString message = read.error;
            // The temporary collection is written anew at the next change: what could not be
            // read is kept beside it first.
            if (path == model_.session.tempCollectionPath) {
                const QString keep = path + QStringLiteral(".defekt");
                // QFile::copy does not overwrite, so an older kept file has to go first. The
                // message mentions the copy only if it was made.
                QFile::remove(keep);
                if (QFile::copy(path, keep))
                    message += QStringLiteral("\n\nDie Datei ist unverändert aufbewahrt als\n") + keep;
            }
            host_.messageBox(message, QStringLiteral("Fehler"), Host::Icon::Critical, Host::Buttons::Ok);
        }
        error = read.error;
    }
    Label7 = false;
    if (flags & 1)
        settings_.readini();
    emit changed();
    return error;
}

// Prepares the temporary collection without loading it. An existing file from the last run is left
// as it is, else the examples are installed if wanted, else an empty collection is created.
void sammlung::tmpcoll()
{
    model_.session.collectionChanged = false;
    if (QFileInfo::exists(model_.session.tempCollectionPath)) {
        window.caption = untitledCaption();
        settings_.readini();
    } else {
        // The chain stops at the first obstacle, so examplesInstalled_ is true only if the
        // examples were wanted, found and written. Any other outcome falls through to the empty
        // collection.
        examplesInstalled_ = firstStartExamples && !examplesFile().isEmpty() &&
                             writeFileAtomically(model_.session.tempCollectionPath, examplesFile()).isEmpty();
        if (examplesInstalled_) {
            window.caption = examplesCaption();
        } else {
            // If the direct creation fails, writeText tries again and takes care of the message to
            // the user.
            const QString failure = newcoll(model_.session.tempCollectionPath);
            if (!failure.isEmpty())
                writeText(model_.session.tempCollectionPath, newCollectionText());
        }
        detail.Label3 = QStringLiteral(" (kein Eintrag angewählt)");
    }
    model_.session.collectionPath.clear();
    // The file the collection belongs to, and whether it has changes not saved there,
    // stay as the last run left them: Ctrl+S saves there, and replacing it still asks.
    if (!examplesInstalled_) {
        // Freshly installed examples belong to no file of the user, so for them the path stays
        // empty and savecoll will ask for a name.
        const Settings::StoredCollection stored = settings_.storedCollection();
        model_.session.collectionPath = stored.path;
        model_.session.collectionChanged = stored.changed;
        if (!stored.path.isEmpty())
            setCaption(stored.path);
    }
    showRecent();
}

// A missing resource gives an empty array, which tmpcoll takes as having no examples.
QByteArray sammlung::examplesFile()
{
    QFile file(QStringLiteral(":/examples/beispiele.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<QString> sammlung::chooseFile(bool save, const QString &title, const QString &proposal)
{
    // The dialogs start in the folder used last.
    const QString start = proposal.isEmpty() ? settings_.lastFolder : proposal;
    return save ? host_.saveFileName(title, fileFilter(), start) : host_.openFileName(title, openFilter(), start);
}

// True means the caller may go on, either because nothing was changed, the save succeeded or the
// user declined to save. After Yes, savecoll(0) still asks for a file name, and cancelling that
// dialog gives false.
bool sammlung::askToSave()
{
    if (!model_.session.collectionChanged)
        return true;
    switch (host_.messageBox(changedQuestion(), QStringLiteral("Achtung!"), Host::Icon::Question,
                             Host::Buttons::YesNoCancel)) {
    case Host::Answer::Cancel:
        return false;
    case Host::Answer::Yes:
        // A save that did not happen keeps the changes: what was asked for stops.
        return savecoll(0);
    default:
        return true;
    }
}

void sammlung::opencoll(int mode)
{
    model_.clearZoomHistory();
    // Appending, mode 1, keeps the present entries, so only opening with mode 0 has to ask about
    // unsaved changes.
    if (mode == 0 && !askToSave())
        return;
    QString path;
    // Repeats until an existing file is chosen or the dialog is cancelled. A missing file leads
    // straight back to the dialog when appending; when opening it may be created, and answering No
    // asks for a file again.
    for (;;) {
        const auto chosen = chooseFile(false,
                                       mode == 0 ? QStringLiteral("Sammlungsdatei öffnen")
                                                 : QStringLiteral("Einträge aus welcher Datei anhängen?"),
                                       QString());
        if (!chosen || chosen->isEmpty())
            return;
        path = *chosen;
        if (QFileInfo::exists(path))
            break;
        if (mode == 1)
            continue;
        if (host_.messageBox(QStringLiteral("Diese Datei gibt es noch nicht. Soll sie neu erzeugt werden?"), QString(),
                             Host::Icon::Question, Host::Buttons::YesNo) == Host::Answer::Yes) {
            const QString failure = newcoll(path);
            if (!failure.isEmpty()) {
                host_.messageBox(failure, QString(), Host::Icon::Exclamation, Host::Buttons::Ok);
                return;
            }
            break;
        }
    }
    openPath(path, mode);
}

void sammlung::openNamed(const QString &path)
{
    model_.clearZoomHistory();
    // Checked before askToSave, so nobody is asked to save for a file that cannot be opened. A
    // folder is refused as well.
    if (!QFileInfo(path).isFile()) {
        host_.messageBox(QStringLiteral("Die Sammlungsdatei gibt es nicht:\n") + path, QString(),
                         Host::Icon::Exclamation, Host::Buttons::Ok);
        return;
    }
    if (!askToSave())
        return;
    openPath(path, 0);
}

void sammlung::openRecent(int i)
{
    if (i < 0 || i >= settings_.recentFiles.size())
        return;
    // A copy is needed, as the list element is gone after removeAt while the path is still used
    // below.
    const QString path = settings_.recentFiles[i];
    if (!QFileInfo(path).isFile()) {
        // A file that is gone leaves the list.
        settings_.recentFiles.removeAt(i);
        settings_.saveini();
        showRecent();
    }
    // Also reached for a file just dropped from the list: openNamed then shows the message that it
    // does not exist.
    openNamed(path);
}

void sammlung::showRecent()
{
    const QStringList &files = settings_.recentFiles;
    for (int i = 0; i < Settings::kRecentCount; ++i) {
        // The menu items are found by an indexed name. Item 0 gets a caption starting with "&1 ",
        // making the digit its access key, and items beyond the list are hidden.
        MenuItem *item = menu_.find(QStringLiteral("%1(%2)").arg(QLatin1String(menu::mn_recentf)).arg(i));
        if (!item)
            continue;
        item->visible = i < files.size();
        item->caption = i < files.size() ? QStringLiteral("&%1 ").arg(i + 1) + QDir::toNativeSeparators(files[i])
                                         : QString();
    }
    peers_.menuChanged();
}

void sammlung::openPath(const QString &path, int mode)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        host_.messageBox(QStringLiteral("Die Sammlungsdatei kann nicht gelesen werden:\n") + path +
                             QStringLiteral("\n") + file.errorString(),
                         QString(), Host::Icon::Exclamation, Host::Buttons::Ok);
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // A file that does not read to its end is not taken: its message is shown and the
    // collection, the plot and the temporary file stay as they are.
    const CollectionRead read = readCollection(decodeFileText(bytes));
    if (!read.error.isEmpty()) {
        host_.messageBox(read.error, QStringLiteral("Fehler"), Host::Icon::Critical, Host::Buttons::Ok);
        return;
    }
    if (mode == 0) {
        // The file's text becomes the temporary collection and is loaded from there, so memory and
        // temporary file start out equal. If that write fails, the collection in memory has not
        // been touched yet.
        if (!writeText(model_.session.tempCollectionPath, decodeFileText(bytes)))
            return;
        model_.session.collectionPath = path;
        loadcoll(model_.session.tempCollectionPath, 1);
        setCaption(path);
        model_.session.collectionChanged = false;
        settings_.noteFile(path);
        // A stored plot (every collection written holds one; a working copy holds only
        // that) is drawn as start-up draws it.
        if (model_.session.bufferFound) {
            tmpakt();
            // The file does not say which sliders were shown: all of its plot's are,
            // rather than those that happened to be shown for the plot before.
            peers_.showPlotParamWindows();
        }
    } else {
        // Read straight from the chosen file. collectionPath stays, so a later save goes to the
        // file the collection already had, and the collection counts as changed.
        loadcoll(path, 3);
        model_.session.collectionChanged = true;
        settings_.lastFolder = QFileInfo(path).absolutePath();
    }
    settings_.saveini();
    showRecent();
    showcoll();
    nosel();
    // read.entries includes the "__tmp__" block, so a file that holds only a plot does not count
    // as empty.
    if (read.entries.empty())
        showerror(emptyFileMessage(), kErrorColour);
    peers_.redraw();
    emit changed();
}

// Mode 1 saves to the known path without asking; any other mode, or an empty path, opens the
// dialog. Returns true only if the file was written.
bool sammlung::savecoll(int mode)
{
    QString path = model_.session.collectionPath;
    if (mode != 1 || path.isEmpty()) {
        for (;;) {
            const auto chosen =
                chooseFile(true, QStringLiteral("Sammlungsdatei speichern"), model_.session.collectionPath);
            if (!chosen || chosen->isEmpty())
                return false;
            path = *chosen;
            // The question is asked only if the file exists, and No leads back to the dialog
            // instead of cancelling the save.
            if (!QFileInfo::exists(path) ||
                host_.messageBox(QStringLiteral("Diese Datei gibt es bereits. Soll sie überschrieben werden?"),
                                 QStringLiteral("Meldung:"), Host::Icon::Question,
                                 Host::Buttons::YesNo) == Host::Answer::Yes)
                break;
        }
        model_.session.collectionPath = path;
        setCaption(path);
    }
    // The file is replaced in one step, so there is no backup copy to leave behind.
    writefile(path, 0);
    if (lastWriteOk_) {
        // writefile has already saved the settings, but before this flag was cleared and the file
        // noted, so they are saved once more below. After a failed write the collection stays
        // marked as changed.
        model_.session.collectionChanged = false;
        settings_.noteFile(path);
        settings_.saveini();
        showRecent();
    }
    emit changed();
    return lastWriteOk_;
}

void sammlung::setCaption(const QString &path)
{
    window.caption = QStringLiteral("Sammlung: ") + QFileInfo(path).fileName();
}

// ---- Collection manager ----

void sammlung::showerror(const QString &text, std::uint32_t colour)
{
    Label9 = text;
    Label9Colour = colour;
}

// Returns the position counted from 1, so 0 can mean not found: a match in the first entry gives
// 1. With duplicate names the first one wins.
int sammlung::find(const QString &name) const
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].field[0] == name)
            return int(i) + 1;
    return 0;
}

// Shows a message as a side effect, so callers test the index range first and ask this last. An
// index out of range gives false, which does not mean that the entry may be written.
bool sammlung::geschutzt(int i)
{
    if (i < 0 || i >= int(entries.size()) || !entries[std::size_t(i)].isProtected)
        return false;
    host_.messageBox(QStringLiteral("Dieser Eintrag ist geschützt!"), QStringLiteral("Hinweis!"),
                     Host::Icon::Exclamation, Host::Buttons::Ok);
    return true;
}

void sammlung::ismenuvis(bool visible)
{
    for (const char *name : {menu::mn_newentry, menu::mn_einakt, menu::mn_s6, menu::mn_rename, menu::mn_copy,
                             menu::mn_insert, menu::mn_insaft, menu::mn_cut, menu::mn_clr})
        if (MenuItem *item = menu_.find(QLatin1String(name)))
            item->visible = visible;
}

void sammlung::nosel()
{
    detail.Label3 = QStringLiteral("Bitte wählen Sie einen Eintrag!");
}

void sammlung::showcoll()
{
    ismenuvis(true);
    window.visible = true;
    ++window.raiseCount;
    menu_.setEnabled(QLatin1String(menu::mn_dtl), true);
    menu_.setEnabled(QLatin1String(menu::mnf_det), true);
    peers_.menuChanged();
    emit changed();
}

void sammlung::hidesammlung()
{
    // Flag 0 stores the state without marking the collection as changed, as hiding the window is
    // no edit.
    writefile(model_.session.tempCollectionPath, 0);
    ismenuvis(false);
    menu_.setEnabled(QLatin1String(menu::mn_dtl), false);
    menu_.setEnabled(QLatin1String(menu::mnf_det), false);
    Check3 = false;
    window.visible = false;
    detail.window.visible = false;
    peers_.menuChanged();
    emit changed();
}

// Only fills the boxes and the texts of the other windows; nothing is drawn until colgetall runs.
void sammlung::showEntry(const EntryFields &f, bool isProtected)
{
    detail.txt = f[1];
    // Box s shows field s + 1, because field 0 is the name and field 1 the description: box 2
    // takes ParamsField (3) and box 9 AttribsField (10). intolist uses the same shift in reverse.
    for (int s = 2; s <= 9; ++s)
        txt[std::size_t(s)] = f[std::size_t(s + 1)];
    txt[1] = readandcut(f[2]);
    peers_.setLinesText(f[11]);
    peers_.setPointsText(f[12]);
    peers_.setAnalysisText(f[AnalysisField]);
    Label7 = isProtected;
}

void sammlung::listakt()
{
    model_.clearZoomHistory();
    {
        // Drawing the entry is no change of it by the user.
        const QScopedValueRollback noUpdate(model_.session.autoUpdateEntry, false);
        peers_.clrvb();
        if (selected < 0 || selected >= int(entries.size()))
            return;
        // While the program is busy the drawing is put off; List1_KeyUp makes up for it when an
        // arrow key is released.
        if (model_.session.busy > 0) {
            selectionPending = true;
            return;
        }
        const CollectionEntry &e = entries[std::size_t(selected)];
        detail.Label3 = e.field[0] + QLatin1Char(' ');
        showEntry(e.field, e.isProtected);
        // With -1 for a protected entry, txtclick and intolist leave it alone although it is
        // selected.
        editIndex = e.isProtected ? -1 : selected;
        // Drawing an entry that brings parameters shows their sliders, as typing them does.
        const QString paramsBefore = model_.derived.paramIndex;
        colgetall();
        peers_.showNewParamWindows(paramsBefore);
    }
    // Reached only after an entry was drawn; without a selection, or while busy, the method has
    // returned and no plotReplaced is sent.
    aktpuff();
    emit plotReplaced(QStringLiteral("Eintrag zeichnen"));
    emit changed();
}

// Draws the plot kept in the entry buffer. The selection and editIndex are left as they were.
void sammlung::tmpakt()
{
    const QScopedValueRollback noUpdate(model_.session.autoUpdateEntry, false);
    showEntry(model_.session.entryBuffer, false);
    colgetall();
}

void sammlung::showPlot(const EntryFields &fields)
{
    // The section boxes and the description belong to the selected entry: they are the
    // interpreter's input only for this drawing, and show the entry again afterwards.
    const std::array<QString, 10> boxes = txt;
    const QString description = detail.txt;
    const bool label7 = Label7;
    const bool saved = model_.session.autoUpdateEntry;
    model_.session.autoUpdateEntry = false;
    showEntry(fields, false);
    colgetall();
    model_.session.autoUpdateEntry = saved;
    // Only the boxes, the description and the protection label are put back. The lines, points and
    // analysis texts handed to the other windows stay, as they go with the plot now shown.
    txt = boxes;
    detail.txt = description;
    Label7 = label7;
    emit changed();
}

// An index out of range becomes -1, for which listakt draws no entry.
void sammlung::select(int i)
{
    selected = i >= 0 && i < int(entries.size()) ? i : -1;
    listakt();
}

// Counterpart of showEntry: writes the boxes and the other windows' texts into the entry at
// editIndex, which need not equal selected. The name in field 0 is not touched.
void sammlung::intolist()
{
    if (entries.empty() || editIndex < 0 || editIndex >= int(entries.size()) || geschutzt(editIndex))
        return;
    EntryFields &f = entries[std::size_t(editIndex)].field;
    f[1] = detail.txt;
    for (int s = 1; s <= 9; ++s)
        f[std::size_t(s + 1)] = txt[std::size_t(s)];
    f[11] = peers_.linesText();
    f[12] = peers_.pointsText();
    f[AnalysisField] = peers_.analysisText();
}

// Mode 0 takes the boxes as the source. Mode 1 first lets allakt compose the entry from the plot.
// In both cases the boxes are then stored, interpreted and written to the temporary file.
void sammlung::takeandsave(int mode)
{
    if (mode == 1)
        allakt();
    intolist();
    colgetall();
    writefile(model_.session.tempCollectionPath, 1);
    // With mode 1 the change protocol stores a change made elsewhere, which names itself.
    if (mode == 0)
        emit plotReplaced(QStringLiteral("Auswahl zeichnen"));
    emit changed();
}

void sammlung::txtclick(int index)
{
    // Without an editable entry the boxes have nowhere to go. The index must lie within 0 to 9,
    // where 0 stands for the description.
    if (editIndex < 0)
        return;
    QString &text = index == 0 ? detail.txt : txt[std::size_t(index)];
    // Braces become parentheses before the text is stored: "{x}" is kept as "(x)".
    text.replace(QLatin1Char('{'), QLatin1Char('(')).replace(QLatin1Char('}'), QLatin1Char(')'));
    takeandsave(0);
}

void sammlung::allakt()
{
    // The range test comes first so that geschutzt is asked only about an existing entry.
    if (selected >= 0 && selected < int(entries.size()) && !geschutzt(selected)) {
        EntryFields &f = entries[std::size_t(selected)].field;
        // Replaces fields 2 to 13 with what addone delivers; the name and the description stay the
        // user's.
        for (int k = FunctionsField; k < kFieldCount; ++k)
            f[std::size_t(k)] = addone(k);
        // The boxes must follow the new fields, because in takeandsave(1) intolist copies them
        // back and would otherwise restore the old texts.
        txt[1] = readandcut(f[2]);
        for (int s = 2; s <= 9; ++s)
            txt[std::size_t(s)] = f[std::size_t(s + 1)];
    }
    writefile(model_.session.tempCollectionPath, 1);
    emit changed();
}

QString sammlung::entryName(const QString &prefix) const
{
    // Starts behind the present count and skips names in use. With "Eintrag 1" and "Eintrag 3" the
    // count gives 3, which is taken, so the result is "Eintrag 4".
    int n = int(entries.size()) + 1;
    while (find(prefix + QString::number(n)) > 0)
        ++n;
    return prefix + QString::number(n);
}

QString sammlung::stamp() const
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    // The long time format appends the time zone; keeping the part before the first blank turns
    // "14:05:09 CET" into "14:05:09".
    return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" um ") +
           locale.toString(now.time(), QLocale::LongFormat).section(QLatin1Char(' '), 0, 0);
}

void sammlung::newentry()
{
    CollectionEntry e;
    e.field[0] = entryName(QStringLiteral("Neuer Eintrag "));
    e.field[1] = QStringLiteral("leer hinzugefügt am ") + stamp();
    entries.push_back(e);
    select(int(entries.size()) - 1);
    writefile(model_.session.tempCollectionPath, 1);
}

void sammlung::addcol()
{
    CollectionEntry e;
    e.field[0] = entryName(QStringLiteral("Eintrag "));
    e.field[1] = QStringLiteral("hinzugefügt am ") + stamp();
    // The plot has to be collected before select, which draws the new entry and so replaces what
    // is on screen.
    for (int k = FunctionsField; k < kFieldCount; ++k)
        e.field[std::size_t(k)] = addone(k);
    entries.push_back(e);
    select(int(entries.size()) - 1);
    writefile(model_.session.tempCollectionPath, 1);
}

void sammlung::clrone()
{
    if (selected < 0 || selected >= int(entries.size()) || geschutzt(selected))
        return;
    entries.erase(entries.begin() + selected);
    writefile(model_.session.tempCollectionPath, 1);
    // With no entry left there is nothing to select, so the indices and boxes are cleared here
    // directly.
    if (entries.empty()) {
        selected = -1;
        editIndex = -1;
        for (QString &t : txt)
            t.clear();
        detail.txt.clear();
        emit changed();
        return;
    }
    // The same index now means the entry that followed. After deleting index 2 of three entries,
    // the smaller of 2 and 1 selects the new last one.
    select(std::min(selected, int(entries.size()) - 1));
}

void sammlung::copyone(int mode)
{
    if (selected < 0 || selected >= int(entries.size()))
        return;
    // Only the texts are taken, not the protection, so a copy of a protected entry is inserted
    // unprotected. Modes other than 0 keep the name as it is.
    clipEntry = entries[std::size_t(selected)].field;
    if (mode == 0)
        clipEntry[0].prepend(QStringLiteral("1. Kopie von "));
}

void sammlung::insert(int after)
{
    if (clipEntry[0].isEmpty())
        return;
    // Without a selection the entry goes to the end. With index 1 selected, it is inserted at 1,
    // or at 2 when after is set.
    const int at = selected < 0 || selected >= int(entries.size()) ? int(entries.size()) : selected + (after ? 1 : 0);
    CollectionEntry e;
    e.field = clipEntry;
    entries.insert(entries.begin() + at, e);
    const QString marker = QStringLiteral(". Kopie von");
    // Prepares the name for the next insertion: "1. Kopie von A" becomes "2. Kopie von A", and a
    // plain "A" becomes "1. Kopie von A". If no number stands before the marker, the conversion
    // gives 0 and counting starts at 1.
    const qsizetype pos = clipEntry[0].indexOf(marker);
    if (pos < 0)
        clipEntry[0].prepend(QStringLiteral("1. Kopie von "));
    else
        clipEntry[0] = QString::number(clipEntry[0].left(pos).trimmed().toLongLong() + 1) + clipEntry[0].mid(pos);
    select(at);
    writefile(model_.session.tempCollectionPath, 1);
}

void sammlung::ren()
{
    if (selected < 0 || selected >= int(entries.size()) || geschutzt(selected))
        return;
    const QString old = entries[std::size_t(selected)].field[0];
    const auto answer = host_.inputBox(QStringLiteral("Bisherige Bezeichnung: ") + old + kCrLf +
                                           QStringLiteral("Wie soll die neue Bezeichnung lauten?"),
                                       QStringLiteral("Umbenennung der Kurzbeschreibung:"), old);
    // Cancelling and a blank answer both keep the old name; any other answer is taken untrimmed.
    if (!answer || answer->trimmed().isEmpty())
        return;
    entries[std::size_t(selected)].field[0] = *answer;
    detail.Label3 = *answer + QLatin1Char(' ');
    writefile(model_.session.tempCollectionPath, 1);
    emit changed();
}

// ---- Events ----

void sammlung::List1_KeyUp(Key key)
{
    const bool arrow = key == Key::Left || key == Key::Up || key == Key::Right || key == Key::Down;
    if (arrow && selectionPending) {
        // Cleared before the call because listakt sets it again if the program is still busy.
        selectionPending = false;
        listakt();
    }
}

void sammlung::Command1_Click()
{
    // With entries present, one must be selected. In an empty collection the boxes are drawn
    // without being stored, since intolist then does nothing.
    if (selected < 0 && !entries.empty())
        return;
    takeandsave(0);
}

void sammlung::Command2_Click()
{
    window.visible = false;
    emit changed();
}

void sammlung::Command4_Click()
{
    addcol();
    writefile(model_.session.tempCollectionPath, 1);
}

void sammlung::Check1_Click(bool on)
{
    Check1 = on;
    List1Width = on ? 2175 : 6735;
    emit changed();
}

void sammlung::Check2_Click(bool on)
{
    Check2 = on;
    // plotChanged reads this flag to decide whether changes to the plot go into the selected
    // entry.
    model_.session.autoUpdateEntry = on;
}

void sammlung::Check3_Click(bool on)
{
    Check3 = on;
    detail.window.visible = on;
    emit changed();
}

void sammlung::txt_Change(int index, const QString &text)
{
    // Only the box text is updated; the entry receives it when takeandsave runs. Other indices are
    // ignored.
    if (index >= 1 && index <= 9)
        txt[std::size_t(index)] = text;
}

void sammlung::Form_Unload()
{
    writefile(model_.session.tempCollectionPath, 0);
}

void sammlung::plotChanged()
{
    // Interpreting an entry changes the plot too; that is no change to take in.
    if (model_.session.busy > 0 || interpreting_)
        return;
    // The buffer follows every change that gets this far, even when the selected entry is not to
    // be updated.
    aktpuff();
    if (!model_.session.autoUpdateEntry)
        return;
    // A protected selection cannot take the change: say so once, not at every step of a
    // slider, and leave the plot on screen as the user made it.
    if (selected >= 0 && selected < int(entries.size()) && entries[std::size_t(selected)].isProtected) {
        // Remembers the index the notice was shown for, so the message returns only for another
        // protected entry or after a change that was passed on for storing.
        if (protectedNotice_ != selected) {
            protectedNotice_ = selected;
            geschutzt(selected);
        }
        return;
    }
    protectedNotice_ = -1;
    // While parameters are animated, the selection is composed from the plot on screen
    // and stored without drawing it again: interpreting it would stop every timer.
    if (model_.session.runningTimers.any())
        allakt();
    else
        takeandsave(1);
}

} // namespace lorimund
