// Placeholder until the real terminal lands.
namespace kw::term {
int terminalPending() { return 0; }
}  // namespace kw::term
