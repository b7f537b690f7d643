// Names that break the convention, one of each kind the check watches; the naming check
// must find every one of them.
namespace Bad_Space {
struct lower_struct {};
enum class Colour { red };
class Holder {
  public:
    int Value() const { return count; }

  private:
    int count = 0;
};
void Do_Something(int Parameter) {
    (void)Parameter;
}
} // namespace Bad_Space
