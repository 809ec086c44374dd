extends Spatial
# The game's Rotate: 100 degrees a second about the vertical axis.

func _process(delta):
	rotation_degrees.y += delta * 100.0
