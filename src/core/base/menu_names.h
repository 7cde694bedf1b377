/*
 * Gives the menu items' names as constants, each with a text equal to its identifier, so that a
 * mistyped name fails to compile instead of missing its item at run time. MenuTree compares the
 * whole text, case included, with MenuItem::name, so a text changed here must change where the
 * item is built too. A base name does not reach its indexed items: mn_unters finds the item of
 * that name, not "mn_unters(0)".
 */
#pragma once

// The names of the menu items, as MenuTree addresses them. Indexed items ("mnp(13)",
// "mnfs1(8)") are named by their base and index where they are built.
namespace lorimund::menu {

// inline lets many sources include the header and still share one definition of each array. As
// constant character arrays they need no construction at program start.
inline constexpr char mn_about[] = "mn_about";
inline constexpr char mn_add[] = "mn_add";
inline constexpr char mn_allclr[] = "mn_allclr";
inline constexpr char mn_asy[] = "mn_asy";
inline constexpr char mn_asyvis[] = "mn_asyvis";
inline constexpr char mn_autoint[] = "mn_autoint";
inline constexpr char mn_axevis[] = "mn_axevis";
inline constexpr char mn_axname[] = "mn_axname";
inline constexpr char mn_calc[] = "mn_calc";
inline constexpr char mn_close[] = "mn_close";
inline constexpr char mn_clr[] = "mn_clr";
inline constexpr char mn_col[] = "mn_col";
// Names that begin alike stay apart, as no prefix is ever matched: mn_copy finds neither
// mn_copytermo nor mn_copytoclip.
inline constexpr char mn_copy[] = "mn_copy";
inline constexpr char mn_copytermo[] = "mn_copytermo";
inline constexpr char mn_copytoclip[] = "mn_copytoclip";
inline constexpr char mn_cut[] = "mn_cut";
inline constexpr char mn_deg[] = "mn_deg";
inline constexpr char mn_dock[] = "mn_dock";
inline constexpr char mn_dtl[] = "mn_dtl";
inline constexpr char mn_edit[] = "mn_edit";
inline constexpr char mn_einakt[] = "mn_einakt";
inline constexpr char mn_emf[] = "mn_emf";
// "Graphik exportieren…", "Drucken…", "Druckvorschau" and the separator before them.
inline constexpr char mn_grexport[] = "mn_grexport";
// "Animation exportieren…": a running parameter as an animated GIF or a video.
inline constexpr char mn_anexport[] = "mn_anexport";
inline constexpr char mn_print[] = "mn_print";
inline constexpr char mn_preview[] = "mn_preview";
inline constexpr char mn_sexp[] = "mn_sexp";
inline constexpr char mn_extra[] = "mn_extra";
inline constexpr char mn_file[] = "mn_file";
inline constexpr char mn_ghm[] = "mn_ghm";
inline constexpr char mn_grad[] = "mn_grad";
inline constexpr char mn_graph[] = "mn_graph";
inline constexpr char mn_gri[] = "mn_gri";
inline constexpr char mn_groptions[] = "mn_groptions";
inline constexpr char mn_help[] = "mn_help";
inline constexpr char mn_helpdopp[] = "mn_helpdopp";
inline constexpr char mn_helpline[] = "mn_helpline";
inline constexpr char mn_helpum[] = "mn_helpum";
inline constexpr char mn_hlpm[] = "mn_hlpm";
inline constexpr char mn_insaft[] = "mn_insaft";
inline constexpr char mn_insert[] = "mn_insert";
inline constexpr char mn_inter[] = "mn_inter";
inline constexpr char mn_ivar[] = "mn_ivar";
inline constexpr char mn_mrg[] = "mn_mrg";
inline constexpr char mn_newentry[] = "mn_newentry";
inline constexpr char mn_open[] = "mn_open";
inline constexpr char mn_optdef[] = "mn_optdef";
inline constexpr char mn_para[] = "mn_para";
inline constexpr char mn_paracopy[] = "mn_paracopy";
inline constexpr char mn_pardock[] = "mn_pardock";
inline constexpr char mn_pmw[] = "mn_pmw";
inline constexpr char mn_punkt[] = "mn_punkt";
inline constexpr char mn_puvis[] = "mn_puvis";
inline constexpr char mn_rad[] = "mn_rad";
inline constexpr char mn_recent[] = "mn_recent";
inline constexpr char mn_recentf[] = "mn_recentf";
inline constexpr char mn_redo[] = "mn_redo";
inline constexpr char mn_rename[] = "mn_rename";
// The digits here are part of the name and not an index, which would stand in brackets as in
// "mnp(13)".
inline constexpr char mn_s3[] = "mn_s3";
inline constexpr char mn_s4[] = "mn_s4";
inline constexpr char mn_s5[] = "mn_s5";
inline constexpr char mn_s6[] = "mn_s6";
inline constexpr char mn_s7[] = "mn_s7";
inline constexpr char mn_safo[] = "mn_safo";
inline constexpr char mn_samml[] = "mn_samml";
inline constexpr char mn_save[] = "mn_save";
inline constexpr char mn_saveas[] = "mn_saveas";
inline constexpr char mn_saveopt[] = "mn_saveopt";
inline constexpr char mn_sc[] = "mn_sc";
// The name does not make an item a separator; MenuItem::isSeparator() looks only at the caption
// "-".
inline constexpr char mn_sep[] = "mn_sep";
inline constexpr char mn_sep99[] = "mn_sep99";
inline constexpr char mn_shc[] = "mn_shc";
inline constexpr char mn_sk1[] = "mn_sk1";
inline constexpr char mn_smooth[] = "mn_smooth";
// Check items of "Einstellungen" kept in the settings file beside "Glatte Kurven".
inline constexpr char mn_trapez[] = "mn_trapez";
// For an item whose mark is kept outside the menu, this text is also the key in the CheckMarks
// map. A mark stored under an earlier text would no longer be found.
inline constexpr char mn_xpi[] = "mn_xpi";
inline constexpr char mn_wheelzoom[] = "mn_wheelzoom";
inline constexpr char mn_famshade[] = "mn_famshade";
inline constexpr char mn_present[] = "mn_present";
inline constexpr char mn_spal[] = "mn_spal";
inline constexpr char mn_std[] = "mn_std";
inline constexpr char mn_term[] = "mn_term";
inline constexpr char mn_timergo[] = "mn_timergo";
inline constexpr char mn_verhx[] = "mn_verhx";
inline constexpr char mn_verhy[] = "mn_verhy";
// Differs from mn_viewnumby in the last letter only. Both constants compile, so neither the
// compiler nor the assertion in MenuTree notices a mix-up when both items exist.
inline constexpr char mn_viewnumb[] = "mn_viewnumb";
// The order of the constants has no effect, because items are found by text and their place in the
// menu comes from the tree.
inline constexpr char mn_undo[] = "mn_undo";
inline constexpr char mn_undosep[] = "mn_undosep";
inline constexpr char mn_viewnumby[] = "mn_viewnumby";
inline constexpr char mn_win[] = "mn_win";
// "Untersuchen" and its items "mn_unters(0)".. (the context menu's: "mnpu(0)"..).
inline constexpr char mn_unters[] = "mn_unters";
// "Wertetabelle" in "Fenster".
inline constexpr char mn_werte[] = "mn_werte";
inline constexpr char mn_winkum[] = "mn_winkum";
inline constexpr char mn_zoomoptions[] = "mn_zoomoptions";
inline constexpr char mn_zoomtoggle[] = "mn_zoomtoggle";
inline constexpr char mn_zoomum[] = "mn_zoomum";
// The names from here on lack the prefix mn_. MenuTree gives prefixes no meaning and searches the
// whole tree for these as for the others.
inline constexpr char mnf_det[] = "mnf_det";
inline constexpr char mng_move[] = "mng_move";
inline constexpr char mng_zoom[] = "mng_zoom";
inline constexpr char mnga[] = "mnga";
inline constexpr char mngc[] = "mngc";
inline constexpr char mngs[] = "mngs";
inline constexpr char mnk1[] = "mnk1";
inline constexpr char mnka[] = "mnka";
inline constexpr char mnkc[] = "mnkc";
// A constant alone creates no item. Before a new name goes to a setter or isChecked(), the tree
// must hold an item with it, or the assertion fails; only find() may be asked for a name that
// could be absent.
inline constexpr char mns44[] = "mns44";

} // namespace lorimund::menu
