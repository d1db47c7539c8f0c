// A dialog with a help context that has no page, and a table of contexts.
const int KindHelp[3] = {700, 701, 0};
struct TRow {
    const char* Name;
    int HelpContext;
};
constexpr TRow Rows[2] = {{"Eins", 702}, {"Zwei, drei", 703}};
void Build(QWidget* w)
{
    SetHelpContext(w, 704);
    // SetHelpContext(w, 999) in a comment does not count
}
void Pages()
{
    const TRow single{"Vier", 705};
}
