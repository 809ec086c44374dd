#pragma once
// Where frames are shown: the seam between the frame loop and a window. A window host reads
// its events into the world's input before each frame and presents the picture after it; the
// null host, used headless, has no events and nothing to show.

#include <string>

namespace ark {

class Input;

class FrameHost {
 public:
  virtual ~FrameHost() = default;
  /// Feeds this frame's window events into `input`; false once the window asks to close.
  virtual bool PollEvents(Input& input) = 0;
  /// Shows the frame just rendered.
  virtual void Present() = 0;
  /// True when frames should last as long as they really take (a window shown at the
  /// display's pace); false when every frame has the same fixed length.
  virtual bool realTime() const = 0;
  /// Saves the last presented frame as an image; false (with an error line) when the image
  /// could not be saved. A host without a picture only logs that there is none.
  virtual bool SaveScreenshot(const std::string& file) = 0;
};

class NullFrameHost : public FrameHost {
 public:
  bool PollEvents(Input&) override { return true; }
  void Present() override {}
  bool realTime() const override { return false; }
  bool SaveScreenshot(const std::string& file) override;
};

}  // namespace ark
